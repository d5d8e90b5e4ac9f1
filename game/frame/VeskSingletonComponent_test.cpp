/*
 * Checks how vesk::SingletonComponent creates, refuses and finds its instance. The quit flag and
 * the cached instance are static per type, so the tests use separate component types and SetUp
 * clears their flags after the engine fixture is ready.
 */
#include "game/frame/VeskSingletonComponent.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "tests/support/EngineTest.h"

namespace vsctest {
// The quit flag outlives a test (the fixture's reset destroys the component,
// which reads as a quit); each test starts from a fresh flag.
template <class T>
class Probe : public vesk::SingletonComponent<T> {
public:
    // The flag is protected in the base, so it takes a derived class to reset it.
    static void ForgetQuit() { vesk::SingletonComponent<T>::applicationIsQuitting = false; }
};
// One type per test keeps a flag or cached instance from leaking into another test.
class Made : public Probe<Made> {};
class Quitter : public Probe<Quitter> {};
class Twice : public Probe<Twice> {};
}  // namespace vsctest

namespace {

using engine::GameObject;
using namespace vsctest;

class VeskSingletonComponentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Made::ForgetQuit();
        Quitter::ForgetQuit();
        Twice::ForgetQuit();
    }
};

TEST_F(VeskSingletonComponentTest, InstanceMakesASurvivingObjectWithTheFullTypeName) {
    Made* m = Made::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Made::Instance(), m);
    EXPECT_EQ(m->gameObject()->name, "(singleton) vsctest.Made");
    EXPECT_TRUE(m->gameObject()->survivesSceneLoad());
}

TEST_F(VeskSingletonComponentTest, RefusesToMakeOneAfterItsComponentWasDestroyed) {
    Quitter* q = Quitter::Instance();
    engine::Destroy(q->gameObject());
    // Gives the destruction a frame to run OnDestroy, which sets the quit flag.
    Frames(1);
    EXPECT_EQ(Quitter::Instance(), nullptr);
    EXPECT_TRUE(Logged("[Singleton] Instance 'vsctest.Quitter' already destroyed on application quit. "
                       "Won't create again - returning null."));
    EXPECT_TRUE(engine::FindObjectsOfType<Quitter>().empty());

    // A new component of the type lifts the refusal.
    Quitter* fresh = GameObject::Create("Fresh")->AddComponent<Quitter>();
    // Creating the component ran Awake, which cleared the flag; the old reference is dead, so
    // Instance() searches the scene and finds this one.
    EXPECT_EQ(Quitter::Instance(), fresh);
}

TEST_F(VeskSingletonComponentTest, MoreThanOneInTheSceneIsAnErrorAndTheFirstIsKept) {
    Twice* first = GameObject::Create("One")->AddComponent<Twice>();
    GameObject::Create("Two")->AddComponent<Twice>();
    // The lookup stores its find before counting, so the error path still returns a component
    // instead of null.
    EXPECT_EQ(Twice::Instance(), first);
    EXPECT_TRUE(Logged("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                       "Reopening the scene might fix it."));
    EXPECT_EQ(engine::FindObjectsOfType<Twice>().size(), 2u) << "nothing is destroyed or made";
}

}  // namespace

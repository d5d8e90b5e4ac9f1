/*
 * Takes a component singleton through creation, duplication and destruction in a test scene. Panel
 * counts its Init() runs in a static that the fixture zeroes before each test, so the count shows
 * how many components have started up. Destruction is deferred, so the tests run a frame before
 * they check that something is gone.
 */
#include "game/frame/MonoSingleton.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "tests/support/EngineTest.h"

namespace monotest {

class Panel : public vesk::uiframework::MonoSingleton<Panel> {
public:
    static inline int inits = 0;

protected:
    void Init() override { ++inits; }
};

class Other : public vesk::uiframework::MonoSingleton<Other> {};

struct Extra : engine::Component {};

}  // namespace monotest

namespace {

using engine::GameObject;
using monotest::Other;
using monotest::Panel;

class MonoSingletonTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Panel::inits = 0;
    }
};

TEST_F(MonoSingletonTest, DuplicateDestroysItsWholeObjectAfterRunningInitOnce) {
    Panel* first = GameObject::Create("A")->AddComponent<Panel>();
    GameObject* b = GameObject::Create("B");
    // Kept as a Ref because it is tested after B is destroyed, when a raw pointer would dangle.
    engine::Ref<monotest::Extra> extra = b->AddComponent<monotest::Extra>();
    b->AddComponent<Panel>();
    EXPECT_EQ(Panel::inits, 2) << "the duplicate runs Init before it goes";
    EXPECT_EQ(GameObject::Find("B"), b) << "destruction waits for the end of the frame";

    Frames(1);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    EXPECT_FALSE(extra) << "the whole object went, other components included";
    EXPECT_EQ(Panel::GetInstance(), first);
    EXPECT_EQ(Panel::inits, 2);
}

TEST_F(MonoSingletonTest, GetInstanceMakesItUnderOneSurvivingUIFrameworkHolder) {
    Panel* p = Panel::GetInstance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Panel::GetInstance(), p);
    EXPECT_EQ(Panel::inits, 1);
    EXPECT_EQ(p->gameObject()->name, "Panel");
    GameObject* holder = GameObject::Find("UIFramework");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(p->transform()->parent(), holder->transform());
    EXPECT_TRUE(holder->survivesSceneLoad());

    // Other has its own static instance but looks the holder up by name, so it finds the one Panel
    // made.
    Other* o = Other::GetInstance();
    EXPECT_EQ(o->transform()->parent(), holder->transform()) << "one holder for all";
}

TEST_F(MonoSingletonTest, DestroyInstanceLetsTheNextAccessMakeAFreshOne) {
    engine::Ref<Panel> old = Panel::GetInstance();
    Panel::DestroyInstance();
    // DestroyInstance() empties the static at once, but the object goes later. The next
    // GetInstance() searches the scene first, so the old panel must be gone by then.
    Frames(1);
    EXPECT_FALSE(old);
    Panel* fresh = Panel::GetInstance();
    ASSERT_NE(fresh, nullptr);
    // One run from the old panel and one from the fresh one.
    EXPECT_EQ(Panel::inits, 2);
    EXPECT_EQ(engine::FindObjectsOfType<Panel>().size(), 1u);
}

}  // namespace

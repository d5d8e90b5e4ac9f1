/*
 * Checks in a test scene which component becomes the instance of its type, what happens to a
 * second one, and how a destroyed one is replaced. Keeper counts its AwakeValidly() runs in a
 * static that the fixture zeroes before each test, so the count shows how many components passed
 * the duplicate check. A frame is run before checking that something destroyed is gone.
 */
#include "game/frame/SingletonComponent.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "tests/support/EngineTest.h"

namespace sctest {

class Keeper : public VeskGames::Singleton::SingletonComponent<Keeper> {
public:
    static inline int awakeValidly = 0;

protected:
    void AwakeValidly() override { ++awakeValidly; }
};

class Other : public VeskGames::Singleton::SingletonComponent<Other> {};

}  // namespace sctest

namespace {

using engine::GameObject;
using sctest::Keeper;
using sctest::Other;

class SingletonComponentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Keeper::awakeValidly = 0;
    }
};

TEST_F(SingletonComponentTest, SecondComponentLosesItselfButNotItsObject) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Keeper* first = a->AddComponent<Keeper>();
    // The first Keeper is already stored, so CheckInstance() destroys this one and returns false,
    // and AwakeValidly() is skipped.
    b->AddComponent<Keeper>();
    Frames(1);

    EXPECT_EQ(Keeper::awakeValidly, 1);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(GameObject::Find("B"), b) << "the duplicate's object stays";
    EXPECT_EQ(b->GetComponent<Keeper>(), nullptr);
    EXPECT_TRUE(a->survivesSceneLoad());
    // Only the branch that accepts a new instance calls DontDestroyOnLoad(), so the duplicate's
    // object is left unmarked.
    EXPECT_FALSE(b->survivesSceneLoad());
}

TEST_F(SingletonComponentTest, InstanceMakesOneObjectNamedAfterTheTypePerType) {
    EXPECT_FALSE(Keeper::IsInstantiated());
    Keeper* k = Keeper::Instance();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(Keeper::Instance(), k);
    EXPECT_EQ(k->gameObject()->name, "Keeper");
    EXPECT_TRUE(k->gameObject()->survivesSceneLoad());
    EXPECT_EQ(Keeper::awakeValidly, 1);
    EXPECT_EQ(CountLogged("Create singleton object: Keeper"), 1);
    // Static state belongs to each closed type.
    EXPECT_FALSE(Other::IsInstantiated());
    // Keeper and Other are unrelated types, so their pointers are compared through the common
    // base.
    EXPECT_NE(static_cast<engine::Component*>(Other::Instance()), static_cast<engine::Component*>(k));
}

TEST_F(SingletonComponentTest, DestroyedInstanceIsReplacedNotReused) {
    Keeper* k = Keeper::Instance();
    engine::Destroy(k->gameObject());
    Frames(1);
    EXPECT_FALSE(Keeper::IsInstantiated());
    Keeper* again = Keeper::Instance();
    ASSERT_NE(again, nullptr);
    // One run for the destroyed instance and one for its replacement; the static count outlives
    // both.
    EXPECT_EQ(Keeper::awakeValidly, 2);
    EXPECT_EQ(engine::FindObjectsOfType<Keeper>().size(), 1u);
}

}  // namespace

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// A subsystem's process-wide state and the hook that forgets it.
int cachedThings = 0;
int rootsSeenByHook = -1;
const bool resetHook = Engine::AddResetHook([] {
    cachedThings = 0;
    rootsSeenByHook = int(SceneRoots().size());
});

using EngineResetTest = testsupport::EngineTest;

TEST_F(EngineResetTest, RunsEveryResetHookAfterTheSceneIsGone) {
    struct Keeper : Component {
        void OnDestroy() override { ++cachedThings; }  // state written while the scene goes
    };
    GameObject::Create("A")->AddComponent<Keeper>();
    GameObject::Create("B")->AddComponent<Keeper>();
    cachedThings = 5;
    Engine::Reset();
    EXPECT_EQ(cachedThings, 0);
    EXPECT_EQ(rootsSeenByHook, 0);
}

}  // namespace

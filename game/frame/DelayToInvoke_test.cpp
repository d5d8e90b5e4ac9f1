/*
 * Checks when delayed calls run and what cancels them, by queuing callbacks, stepping the engine a
 * fixed number of frames and looking at what the callbacks recorded.
 */
#include "game/frame/DelayToInvoke.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

using DelayToInvokeTest = testsupport::EngineTest;

TEST_F(DelayToInvokeTest, RunsOnceAfterTheDelayAndNeverAtOnce) {
    // Frames of 1/60 s; the frame on which each call runs.
    struct Case {
        float delay;  // < 0: the next-frame form
        // Counted from the reset. A frame is about 0.0167 s, so 0.02 s falls due on frame 2, and
        // 0.5 s on frame 30.
        int frame;
    } cases[] = {{0.0f, 1}, {-1, 1}, {0.02f, 2}, {0.5f, 30}};
    for (const Case& c : cases) {
        engine::Engine::Reset();
        std::vector<int> ranOn;
        auto action = [&] { ranOn.push_back(engine::Time::frameCount); };
        if (c.delay < 0)
            DelayToInvoke::StartDelayToInvokeDoNextFrame(action);
        else
            DelayToInvoke::StartDelayToInvokeDo(action, c.delay);
        EXPECT_TRUE(ranOn.empty()) << "delay " << c.delay;
        // Runs past frame 30, the latest one expected, so a repeated call would show up as a
        // second entry in ranOn.
        Frames(40);
        EXPECT_EQ(ranOn, std::vector<int>{c.frame}) << "delay " << c.delay;
    }
}

TEST_F(DelayToInvokeTest, NullActionIsSkippedSilently) {
    DelayToInvoke::StartDelayToInvokeDo(nullptr, 0);
    DelayToInvoke::StartDelayToInvokeDoNextFrame(nullptr);
    Frames(2);
    for (const auto& l : Logs())
        EXPECT_TRUE(l.type != engine::LogType::Error && l.type != engine::LogType::Exception) << l.text;
}

TEST_F(DelayToInvokeTest, CallsEndWithTheirOwnerOrWithTheDelayComponent) {
    struct View : engine::Component {
        int hits = 0;
    };
    View* doomed = GameObject::Create("Doomed")->AddComponent<View>();
    View* kept = GameObject::Create("Kept")->AddComponent<View>();
    // The action would write into the destroyed view if it ran.
    DelayToInvoke::StartDelayToInvokeDo([doomed] { ++doomed->hits; }, 0.1f, doomed);
    DelayToInvoke::StartDelayToInvokeDoNextFrame([doomed] { ++doomed->hits; }, doomed);
    DelayToInvoke::StartDelayToInvokeDo([kept] { ++kept->hits; }, 0.1f, kept);
    // Destroyed before any frame has run, so both of its calls are still pending.
    engine::DestroyImmediate(doomed->gameObject());
    // Ten frames are about 0.167 s, enough for the 0.1 s delay to pass.
    Frames(10);
    EXPECT_EQ(kept->hits, 1);

    int late = 0;
    DelayToInvoke::StartDelayToInvokeDo([&] { ++late; }, 0.1f);
    // This call has no owner, so only the loss of the component can end it.
    engine::Destroy(DelayToInvoke::Instance()->gameObject());
    Frames(10);
    EXPECT_EQ(late, 0);
}

}  // namespace

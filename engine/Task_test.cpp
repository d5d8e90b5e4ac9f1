/*
 * Awaits Tasks from routines and checks that values, exceptions and the owner's end pass through
 * the chain. The helper Tasks cover a plain value, a Task within a Task, a move-only value, a
 * throw and no value. One routine runs through them in turn, and its log shows how far it has
 * come.
 */
#include "engine/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Future.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct Host : Component {};

using TaskTest = testsupport::EngineTest;

Task<int> AfterFrames(int n) {
    for (int i = 0; i < n; ++i) co_await NextFrame{};
    co_return Time::frameCount;
}

// A null future adds 0. The pointer is read only after the inner Task ends, so the future must
// live until then.
Task<std::string> Describe(int n, Future<int>* extra) {
    int frame = co_await AfterFrames(n);        // a Task awaiting a Task
    int more = extra ? co_await *extra : 0;  // and a future
    co_return "frame " + std::to_string(frame) + " +" + std::to_string(more);
}

Task<std::unique_ptr<int>> MoveOnly() {
    co_await NextFrame{};
    co_return std::make_unique<int>(7);
}

// With zero frames it throws before any wait; the error is still stored in the promise and
// rethrown by the caller's co_await.
Task<int> Fails(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    throw std::runtime_error("bad reply");
}

Task<> Nothing(std::vector<std::string>& log) {
    log.push_back("void task");
    co_return;
}

TEST_F(TaskTest, ValuesAndErrorsComeBackThroughChains) {
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    std::vector<std::string> log;
    Promise<int> p;
    auto f = p.GetFuture();
    auto r = [&]() -> Routine {
        log.push_back("immediate " + std::to_string(co_await AfterFrames(0)));
        log.push_back(co_await Describe(2, &f));
        // The awaited unique_ptr is a temporary that lives to the end of the statement, long
        // enough to be dereferenced.
        log.push_back("unique " + std::to_string(*co_await MoveOnly()));
        co_await Nothing(log);
        for (int frames : {0, 1}) {
            try {
                co_await Fails(frames);
                log.push_back("not reached");
            } catch (const std::exception& e) {
                log.push_back(std::string("caught ") + e.what() + " after " + std::to_string(frames));
            }
        }
    };
    host->StartCoroutine(r());
    EXPECT_EQ(log, (std::vector<std::string>{"immediate 0"})) << "a Task runs at once until its first wait";
    // The inner Task ends in frame 2, which fixes the 2 in "frame 2 +5"; the third frame passes
    // with the future still unset.
    Frames(3);
    EXPECT_EQ(log.size(), 1u) << "waits for the future inside the inner Task";
    p.SetValue(5);
    Frames(1);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1], "frame 2 +5");
    // Two waits are left, one in MoveOnly and one in Fails(1); the other steps finish without
    // waiting.
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"immediate 0", "frame 2 +5", "unique 7", "void task",
                                             "caught bad reply after 0", "caught bad reply after 1"}));
    EXPECT_EQ(Routines::RunningCount(), 0);
}

TEST_F(TaskTest, StopsWithTheOwnerOfItsRoutine) {
    struct Owner : Component {
        int steps = 0;
        Task<int> Count() {
            for (;;) {
                co_await NextFrame{};
                ++steps;  // touches the component: ASan reports a resume after destroy
            }
            co_return 0;
        }
        // Count never ends, so the addition is never reached and steps shows only the frames
        // counted.
        Routine Run() { steps += 100 * co_await Count(); }
    };
    auto* o = GameObject::Create("O")->AddComponent<Owner>();
    o->StartCoroutine(o->Run());
    Frames(2);
    EXPECT_EQ(o->steps, 2);
    Destroy(o->gameObject());
    Frames(3);
    EXPECT_EQ(Routines::RunningCount(), 0);
}

}  // namespace

#include "game/frame/KivoMainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "tests/support/EngineTest.h"

namespace {

using VeskGames::Thread::KivoMainThreadDispatcher;

using KivoMainThreadDispatcherTest = testsupport::EngineTest;

// Parameters live in the routine's frame (a lambda's captures would not).
engine::Routine TwoSteps(std::vector<std::string>* log) {
    log->push_back("r1@" + std::to_string(engine::Time::frameCount));
    co_await engine::NextFrame{};
    log->push_back("r2@" + std::to_string(engine::Time::frameCount));
}

TEST_F(KivoMainThreadDispatcherTest, ActionsFromSeveralThreadsRunOnceInOrderOnTheMainThread) {
    KivoMainThreadDispatcher::Instance();
    constexpr int kThreads = 4, kEach = 2000;
    const auto mainThread = std::this_thread::get_id();
    struct Ran {
        int thread, seq, frame;
        bool onMain;
    };
    std::vector<Ran> ran;  // touched by actions only, on the main thread
    std::atomic<bool> go{false};
    std::vector<std::thread> pool;
    for (int t = 0; t < kThreads; ++t)
        pool.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                KivoMainThreadDispatcher::Enqueue([&, t, i] {
                    ran.push_back({t, i, engine::Time::frameCount, std::this_thread::get_id() == mainThread});
                });
        });
    go = true;
    // Frames run while the threads enqueue.
    int frames = 0;
    while (ran.size() < size_t(kThreads * kEach) && frames < 100000) {
        Frames(1);
        ++frames;
    }
    for (auto& t : pool) t.join();
    Frames(2);

    ASSERT_EQ(ran.size(), size_t(kThreads * kEach)) << "every action exactly once";
    std::vector<int> next(kThreads, 0);
    for (const Ran& r : ran) {
        EXPECT_EQ(r.seq, next[r.thread]++) << "thread " << r.thread << " out of order";
        EXPECT_TRUE(r.onMain);
        EXPECT_GE(r.frame, 1) << "only during a frame";
    }
}

TEST_F(KivoMainThreadDispatcherTest, WorkWaitsForTheNextFrameAndRoutinesRunOverFrames) {
    std::vector<std::string> log;
    KivoMainThreadDispatcher::Enqueue([&] {
        log.push_back("a@" + std::to_string(engine::Time::frameCount));
        // Enqueued by a running action: next frame.
        KivoMainThreadDispatcher::Enqueue([&] { log.push_back("nested@" + std::to_string(engine::Time::frameCount)); });
    });
    KivoMainThreadDispatcher::Enqueue(TwoSteps(&log));
    EXPECT_TRUE(log.empty());
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "r1@1", "nested@2", "r2@2"}));
    // Nothing asked for a dispatcher: the first enqueue made one.
    EXPECT_NE(engine::GameObject::Find("KivoMainThreadDispatcher"), nullptr);
}

TEST_F(KivoMainThreadDispatcherTest, SlowActionDoesNotHoldUpAWorkerThatEnqueues) {
    // The action waits for a worker that enqueues: with the queue locked
    // while actions run, the worker would wait for the action and the action
    // for the worker. The wait is bounded so a fault fails instead of hanging.
    std::mutex m;
    std::condition_variable cv;
    bool workerDone = false;
    bool sawWorkerFinish = false;
    std::vector<std::string> log;
    std::thread worker;
    KivoMainThreadDispatcher::Enqueue([&] {
        worker = std::thread([&] {
            KivoMainThreadDispatcher::Enqueue(
                [&] { log.push_back("from worker@" + std::to_string(engine::Time::frameCount)); });
            std::lock_guard lock(m);
            workerDone = true;
            cv.notify_all();
        });
        std::unique_lock lock(m);
        sawWorkerFinish = cv.wait_for(lock, std::chrono::seconds(10), [&] { return workerDone; });
        log.push_back("slow action@" + std::to_string(engine::Time::frameCount));
    });
    Frames(2);
    worker.join();
    EXPECT_TRUE(sawWorkerFinish) << "the worker's Enqueue waited for the running action";
    EXPECT_EQ(log, (std::vector<std::string>{"slow action@1", "from worker@2"}));
}

TEST_F(KivoMainThreadDispatcherTest, ThrowingActionEndsOnlyItself) {
    int after = 0;
    KivoMainThreadDispatcher::Enqueue([] { throw std::runtime_error("sdk callback failed"); });
    KivoMainThreadDispatcher::Enqueue([&] { ++after; });
    Frames(1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Logged("sdk callback failed"));
}

}  // namespace

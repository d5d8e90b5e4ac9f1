/*
 * Exercises Promise and Future through routines that a component owns and frames that the tests
 * step by hand. A test starts a routine that awaits, completes or drops the promise between
 * frames, in an Update or in a pre-Update system, and compares what the routine did with what was
 * expected. The pre-Update system stays registered for the whole process and acts only through two
 * global pointers, which the fixture clears after each test.
 */
#include "engine/Future.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct Host : Component {};

// Completed by the pre-Update system below when set.
Promise<int>* preUpdatePromise = nullptr;
std::vector<std::string>* phaseLog = nullptr;
const bool preUpdateSystem = Engine::AddSystem(SystemPhase::PreUpdate, [] {
    if (phaseLog) phaseLog->push_back("pre-update system");
    // Sends the frame number, so a test can compare the frame of completion with that of
    // resumption; clearing the pointer afterwards makes it fire once.
    if (preUpdatePromise) preUpdatePromise->SetValue(Time::frameCount);
    preUpdatePromise = nullptr;
});

// Logs its Update and completes `promise` there when asked.
struct Completer : Component {
    // Must be set before the first frame: Update writes through it unchecked.
    std::vector<std::string>* log = nullptr;
    Promise<int>* promise = nullptr;
    void Update() override {
        log->push_back("update " + std::to_string(Time::frameCount));
        if (promise) promise->SetValue(Time::frameCount);
        promise = nullptr;
    }
};

class FutureTest : public testsupport::EngineTest {
protected:
    Host* host = nullptr;
    std::vector<std::string> log;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        // Both pointers lead to objects of the finished test, and the system above would follow
        // them in the next test's frames.
        preUpdatePromise = nullptr;
        phaseLog = nullptr;
        EngineTest::TearDown();
    }
};

TEST_F(FutureTest, YieldsTheValueOrRethrowsTheError) {
    Promise<std::string> text, failing, dropped;
    Promise<> done;
    auto t = text.GetFuture();
    auto f = failing.GetFuture();
    auto d = done.GetFuture();
    auto b = dropped.GetFuture();
    // The captures live in the lambda object and not in the coroutine's frame, so r has to outlive
    // the routine it starts.
    auto r = [&]() -> Routine {
        log.push_back("got " + co_await t);
        try {
            co_await f;
        } catch (const std::runtime_error& e) {
            log.push_back(std::string("caught ") + e.what());
        }
        co_await d;
        log.push_back("void done");
        try {
            co_await b;
        } catch (const BrokenPromise&) {
            log.push_back("broken");
        }
    };
    host->StartCoroutine(r());
    Frames(2);
    EXPECT_TRUE(log.empty()) << "waits until completed";
    text.SetValue("reply");
    EXPECT_FALSE(text.SetValue("again")) << "completed once";
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"got reply"}));
    failing.SetError(std::runtime_error("no route"));
    done.SetValue();
    { Promise<std::string> gone = std::move(dropped); }  // dropped uncompleted
    // The routine waits on f alone; that error wakes it, and d and b are already completed when it
    // reaches them, so a single frame carries it to its end.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"got reply", "caught no route", "void done", "broken"}))
        << "results completed before the wait reached them do not suspend";
    EXPECT_EQ(Routines::RunningCount(), 0);
}

TEST_F(FutureTest, CompletedBeforeItIsAwaitedDoesNotSuspend) {
    Promise<int> p;
    auto f = p.GetFuture();
    p.SetValue(42);
    EXPECT_TRUE(f.IsCompleted());
    auto r = [&]() -> Routine {
        log.push_back("value " + std::to_string(co_await f));
    };
    host->StartCoroutine(r());
    EXPECT_EQ(log, (std::vector<std::string>{"value 42"})) << "ran through at start, no frame needed";
    // The promise inside MakeReadyFuture is gone by now; the future shares the state and keeps the
    // value, and dropping a completed promise does not break it.
    auto ready = MakeReadyFuture(std::string("at once"));
    auto r2 = [&]() -> Routine { log.push_back(co_await ready); };
    host->StartCoroutine(r2());
    EXPECT_EQ(log.back(), "at once");
}

TEST_F(FutureTest, ResumesInTheSameFramesPassWithoutPolling) {
    // Completed in Update: resumed after Update in that frame. Completed by a
    // pre-Update system: resumed before Update. A resumed routine that
    // completes another's future: that one resumes in the same pass.
    auto* completer = GameObject::Create("C")->AddComponent<Completer>();
    completer->log = &log;
    Promise<int> inUpdate, inPreUpdate, chained;
    auto a = inUpdate.GetFuture();
    auto b = inPreUpdate.GetFuture();
    auto c = chained.GetFuture();
    auto first = [&]() -> Routine {
        int frame = co_await a;
        log.push_back("a resumed " + std::to_string(Time::frameCount) + " completed " + std::to_string(frame));
        frame = co_await b;
        log.push_back("b resumed " + std::to_string(Time::frameCount) + " completed " + std::to_string(frame));
        chained.SetValue(Time::frameCount);
    };
    auto second = [&]() -> Routine {
        co_await c;
        log.push_back("c resumed " + std::to_string(Time::frameCount));
    };
    // The second routine sits before the first in the scheduler's list, so
    // the chain needs the pass to look again.
    host->StartCoroutine(second());
    host->StartCoroutine(first());
    Frames(2);
    completer->promise = &inUpdate;
    Frames(1);
    phaseLog = &log;
    preUpdatePromise = &inPreUpdate;
    // Frame 4: the system completes b with 4, first resumes and completes c, and second resumes in
    // that same pass, all before Update logs. phaseLog was set only now, so frames 1 to 3 show no
    // system entry.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update 1", "update 2", "update 3", "a resumed 3 completed 3",
                                             "pre-update system", "b resumed 4 completed 4", "c resumed 4",
                                             "update 4"}));
}

TEST_F(FutureTest, RoutineDroppedWhileWaitingIsGoneAndCompletingIsHarmless) {
    // The waiting routines touch their component after the wait: ASan
    // reports it if one resumed.
    struct Waiter : Component {
        int got = 0;
        // Takes the future into the coroutine's frame, so dropping the routine drops the future
        // too; WaitHeld only borrows one that stays with the caller.
        Routine WaitOwn(Future<int> f) { got = co_await f; }
        Routine WaitHeld(Future<int>* f) { got = co_await *f; }
    };
    Promise<int> inFrame, outside, later;
    Future<int> held = outside.GetFuture();  // outlives the routine awaiting it
    auto* w1 = GameObject::Create("W1")->AddComponent<Waiter>();
    auto* w2 = GameObject::Create("W2")->AddComponent<Waiter>();
    w1->StartCoroutine(w1->WaitOwn(inFrame.GetFuture()));
    w2->StartCoroutine(w2->WaitHeld(&held));
    Frames(1);
    EXPECT_FALSE(inFrame.Abandoned());
    // Destroy is deferred to the end of a frame, so the routines are still waiting until the
    // Frames call below.
    Destroy(w1->gameObject());
    Destroy(w2->gameObject());
    Frames(1);
    EXPECT_TRUE(inFrame.Abandoned()) << "the producer can see nobody waits any more";
    EXPECT_FALSE(outside.Abandoned()) << "the future itself still lives";

    // A new routine takes the scheduler's freed record; the stale waiter
    // must not wake it.
    int resumed = 0;
    auto r = [&]() -> Routine {
        resumed = co_await later.GetFuture();
    };
    host->StartCoroutine(r());
    // Dropping the routines ran their Awaiters' destructors, which cleared waiter in the shared
    // state, so these completions store a value and wake nobody.
    inFrame.SetValue(1);
    outside.SetValue(2);
    Frames(2);
    EXPECT_EQ(resumed, 0);
    later.SetValue(3);
    Frames(1);
    EXPECT_EQ(resumed, 3);
    EXPECT_TRUE(held.IsCompleted());
}

}  // namespace

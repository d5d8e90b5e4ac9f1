/*
 * Starts routines on a host component, steps the engine a known number of frames and compares the
 * log lines and counters they leave behind. StartCoroutine already runs a body up to its first
 * wait, so the frames are counted from there. The bodies are mainly lambdas kept in named locals:
 * a coroutine lambda reaches its captures through the closure object, so the closure has to
 * outlive the last resume.
 */
#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Adds nothing to Component; it is an owner whose object the tests can deactivate or destroy.
struct Host : Component {};

class RoutineTest : public testsupport::EngineTest {
protected:
    Host* host = nullptr;
    std::vector<std::string> log;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
};

// "begin" is logged with no frame stepped, because the part before the first co_await runs inside
// StartCoroutine. The rest runs in frame 1, after which the finished routine no longer counts as
// running.
TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWait) {
    auto r = [this]() -> Routine {
        log.push_back("begin");
        co_await NextFrame{};
        log.push_back("frame " + std::to_string(Time::frameCount));
    };
    host->StartCoroutine(r());
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Frames(1);
    EXPECT_EQ(log.back(), "frame 1");
    EXPECT_EQ(Routines::RunningCount(), 0);
}

TEST_F(RoutineTest, WaitForSecondsCountsScaledTimeAndRealtimeDoesNot) {
    // A table of waits and the frame (at 60 fps) on which each resumes.
    struct Case {
        float seconds;
        bool realtime;
        float timeScale;
        // Frame count expected at the resume. At scale 0.5 a frame adds 1/120 s, so 0.5 s take 60
        // frames; in real time it adds 1/60 s and they take 30.
        int frame;
    } cases[] = {
        {0.02f, false, 1, 2},  // 1/60 < 0.02 <= 2/60
        {0.0f, false, 1, 1},   // never in the same frame
        {0.5f, false, 1, 30},
        {0.5f, false, 0.5f, 60},
        {0.5f, true, 0.5f, 30},
    };
    for (const auto& c : cases) {
        // The result is compared with an absolute frame count, so each case has to start again
        // from frame 0, with a new host.
        Engine::Reset();
        host = GameObject::Create("Host")->AddComponent<Host>();
        Time::timeScale = c.timeScale;
        // No frame has this number, so a routine that never resumes fails the comparison.
        int resumed = -1;
        auto r = [&]() -> Routine {
            if (c.realtime)
                co_await WaitForSecondsRealtime{c.seconds};
            else
                co_await WaitForSeconds{c.seconds};
            resumed = Time::frameCount;
        };
        host->StartCoroutine(r());
        // Longer than the slowest case (60), so the routine has ended before its closure goes out
        // of scope with this iteration.
        Frames(80);
        EXPECT_EQ(resumed, c.frame) << c.seconds << "s realtime=" << c.realtime << " scale=" << c.timeScale;
    }
}

// With 0.04 s frames the fixed counter goes 2, 4 and then stops at its loop limit of 5 during the
// third frame. The end-of-frame counter gains one per frame: 1 + 1 + 3 = 5.
TEST_F(RoutineTest, FixedStepsEndOfFrameAndPredicates) {
    int fixedSteps = 0, ends = 0;
    bool flag = false, untilDone = false, whileDone = false;
    auto fixed = [&]() -> Routine {
        for (int i = 0; i < 5; ++i) {
            co_await WaitForFixedUpdate{};
            ++fixedSteps;
        }
    };
    auto end = [&]() -> Routine {
        for (;;) {
            co_await WaitForEndOfFrame{};
            ++ends;
        }
    };
    auto until = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        untilDone = true;
    };
    auto whiles = [&]() -> Routine {
        co_await WaitWhile([&] { return !flag; });
        whileDone = true;
    };
    host->StartCoroutine(fixed());
    host->StartCoroutine(end());
    host->StartCoroutine(until());
    host->StartCoroutine(whiles());
    Frames(1, 0.04f);  // two fixed steps in one frame: one resume each
    EXPECT_EQ(fixedSteps, 2);
    EXPECT_EQ(ends, 1) << "end of the same frame, once";
    EXPECT_FALSE(untilDone);
    // The predicates hold the flag by reference, so this one change satisfies both the WaitUntil
    // and the negated WaitWhile in the next frame.
    flag = true;
    Frames(1, 0.04f);
    EXPECT_TRUE(untilDone);
    EXPECT_TRUE(whileDone);
    Frames(3, 0.04f);
    EXPECT_EQ(fixedSteps, 5);
    EXPECT_EQ(ends, 5);
}

// The coroutine frame stores only a reference to the log, so the vector must outlive it. With zero
// frames the loop never suspends and the child ends within its caller's co_await.
Routine Child(std::vector<std::string>& log, int frames) {
    log.push_back("child begin");
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    log.push_back("child end");
}

// The first child ends in frame 2 and the parent goes on in that same frame, hence "parent after
// 2". The second child has no wait, so the lines up to "parent end" follow without another frame.
TEST_F(RoutineTest, NestedRoutineResumesItsParent) {
    auto parent = [this]() -> Routine {
        log.push_back("parent begin");
        co_await Child(log, 2);
        log.push_back("parent after " + std::to_string(Time::frameCount));
        co_await Child(log, 0);  // finishes at once
        log.push_back("parent end");
    };
    host->StartCoroutine(parent());
    EXPECT_EQ(log, (std::vector<std::string>{"parent begin", "child begin"}));
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent after 2",
                                             "child begin", "child end", "parent end"}));
}

TEST_F(RoutineTest, StopsWithItsOwnerAndOnDeactivation) {
    // Shared by all the parts below: 3 after the first, 4 with the destroy, 5 with the explicit
    // stop and 6 with the self-stop.
    int ticks = 0;
    auto forever = [&]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    };
    host->StartCoroutine(forever());
    Frames(3);
    EXPECT_EQ(ticks, 3);
    host->gameObject()->SetActive(false);
    Frames(3);
    EXPECT_EQ(ticks, 3) << "deactivating the object stops its routines";
    // Reactivating must not revive the stopped routine.
    host->gameObject()->SetActive(true);
    EXPECT_EQ(Routines::RunningCount(), 0);

    host->StartCoroutine(forever());
    Destroy(host->gameObject());
    Frames(3);
    EXPECT_EQ(ticks, 4) << "it still ran in the frame of the (deferred) destroy, never after";
    EXPECT_EQ(Routines::RunningCount(), 0);

    // A routine stopped explicitly, also by itself.
    auto* h2 = GameObject::Create("H2")->AddComponent<Host>();
    Coroutine c = h2->StartCoroutine(forever());
    Frames(1);
    h2->StopCoroutine(c);
    Frames(2);
    EXPECT_EQ(ticks, 5);
    auto selfStop = [&, h2]() -> Routine {
        co_await NextFrame{};
        h2->StopAllCoroutines();
        ++ticks;  // runs to the next wait, then never resumes
        co_await NextFrame{};
        ticks += 100;
    };
    h2->StartCoroutine(selfStop());
    Frames(3);
    // If the second wait had resumed, the total would be 106.
    EXPECT_EQ(ticks, 6);
}

TEST_F(RoutineTest, DestroyedOwnerMidWaitNeverResumesIntoIt) {
    // The routine reads its component after the wait: it must not run.
    struct Counter : Component {
        int n = 0;
        // A member coroutine keeps just the raw this pointer. The wait of 0.1 s is about 6 frames
        // at 60 fps, so the 20 frames below go well past the point where a resume would touch the
        // destroyed component.
        Routine Tick() {
            co_await WaitForSeconds{0.1f};
            ++n;
        }
    };
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    c->StartCoroutine(c->Tick());
    Destroy(c->gameObject());
    Frames(20);  // ASan reports a use after free if it resumed
    EXPECT_EQ(Routines::RunningCount(), 0);
}

// The same body is used in two ways. Started directly, its exception has no parent to go to and is
// logged with the owner's name; awaited by another routine, it is rethrown from the co_await and
// caught there. Both throw in frame 1, while the good routine still needs frames 2 and 3.
TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineAndIsLogged) {
    int other = 0;
    auto bad = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("kaput");
    };
    auto good = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            ++other;
        }
    };
    auto catching = [&]() -> Routine {
        try {
            co_await bad();
        } catch (const std::exception& e) {
            log.push_back(std::string("caught ") + e.what());
        }
    };
    host->StartCoroutine(bad());
    host->StartCoroutine(good());
    host->StartCoroutine(catching());
    Frames(4);
    EXPECT_EQ(other, 3);
    EXPECT_TRUE(Logged("Routine of Host (")) << "names the owner";
    EXPECT_TRUE(Logged("kaput"));
    EXPECT_EQ(log, (std::vector<std::string>{"caught kaput"})) << "a child's exception reaches its parent";
}

// The returned Coroutine tests false and the body does not run even up to its first wait, so the
// log stays empty.
TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
    host->gameObject()->SetActive(false);
    auto r = [this]() -> Routine {
        log.push_back("ran");
        co_return;
    };
    EXPECT_FALSE(host->StartCoroutine(r()));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Logged("inactive"));
}

}  // namespace

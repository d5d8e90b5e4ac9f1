/*
 * Plays sequences on real transforms frame by frame and checks positions, callback order and
 * lifetime. Most tests advance in steps of 0.1 s, so the frame number gives the time on the
 * timeline. They go from placing items, through loops, nesting and killing or completing from
 * inside, to refused placements and destroyed targets.
 */
#include "engine/tween/DOTween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class SequenceTest : public testsupport::EngineTest {
protected:
    Transform* Node(const char* name = "node") { return GameObject::Create(name)->transform(); }
    // Linear easing makes positions proportional to time, so the expected values can be worked out
    // by simple division.
    static Tween X(Transform* t, float x, float d) { return DOAnchorPosX(t, x, d).SetEase(Ease::Linear); }
    static Tween Y(Transform* t, float y, float d) { return DOAnchorPosY(t, y, d).SetEase(Ease::Linear); }
};

// Two moves act on the same node, so the test shows that a start value is taken when the tween
// begins and not when it is created.
TEST_F(SequenceTest, InsertStartsATweenAtItsTimeWithTheValuesOfThatMoment) {
    // A tile that drops and then shifts left, and one that only shifts.
    Transform* both = Node("both");
    Transform* shift = Node("shift");
    both->anchoredPosition = {300, 500};
    shift->anchoredPosition = {400, 100};
    int shiftStartFrame = 0, done = 0;
    Sequence s = DOTween::Sequence()
                     .Insert(0, DOAnchorPos(both, {300, 400}, 0.3f).SetEase(Ease::Linear))
                     .Insert(0.3f, DOAnchorPos(both, {200, 400}, 0.3f).SetEase(Ease::Linear))
                     .Insert(0.3f, X(shift, 300, 0.3f).OnStart([&] { shiftStartFrame = Time::frameCount; }))
                     .OnComplete([&] { ++done; });
    EXPECT_NEAR(s.Duration(), 0.6f, 1e-6f);
    Frames(1, 0.1f);
    // A third of the drop from 500 to 400 is done after 0.1 of 0.3 s.
    EXPECT_NEAR(both->anchoredPosition.y, 466.667f, 1e-2f);
    EXPECT_EQ(both->anchoredPosition.x, 300.0f);
    EXPECT_EQ(shift->anchoredPosition.x, 400.0f);
    Frames(2, 0.1f);
    // The third frame reaches 0.3 s, the start time of the shift, so OnStart runs there while the
    // drop lands on its end.
    EXPECT_EQ(shiftStartFrame, 3);
    EXPECT_EQ(both->anchoredPosition, (Vector2{300, 400}));
    Frames(1, 0.1f);
    // The shift started from where the drop ended.
    EXPECT_NEAR(both->anchoredPosition.x, 266.667f, 1e-2f);
    EXPECT_EQ(both->anchoredPosition.y, 400.0f);
    // One third of the way from 400 to 300.
    EXPECT_NEAR(shift->anchoredPosition.x, 366.667f, 1e-2f);
    Frames(1, 0.1f);
    // At 0.5 s the sequence is still a frame short of its 0.6 s.
    EXPECT_EQ(done, 0);
    Frames(1, 0.1f);
    EXPECT_EQ(both->anchoredPosition, (Vector2{200, 400}));
    EXPECT_EQ(shift->anchoredPosition.x, 300.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AppendJoinIntervalsAndCallbacksBuildTheTimeline) {
    Transform* t = Node();
    std::vector<std::string> log;
    // Returns a callback that logs its label with the number of the frame it runs in, so one list
    // checks both order and timing.
    auto mark = [&](const char* what) {
        return [&log, what] { log.push_back(what + std::to_string(Time::frameCount)); };
    };
    Sequence s = DOTween::Sequence()
                     .Append(X(t, 100, 0.2f))                             // 0.1 .. 0.3 after the prepend
                     .Join(DOScale(t, 2.0f, 0.1f).SetEase(Ease::Linear))  // 0.1 .. 0.2
                     .Append(X(t, 0, 0.2f))                               // 0.3 .. 0.5
                     .AppendInterval(0.1f)
                     .PrependInterval(0.1f)
                     .AppendCallback(mark("end@"))
                     .InsertCallback(0.25f, mark("mid@"))
                     .InsertCallback(0, mark("zero@"))
                     .OnComplete(mark("complete@"));
    // Two appended moves of 0.2 s plus two intervals of 0.1 s; the joined scale runs beside the
    // first move and adds nothing.
    EXPECT_NEAR(s.Duration(), 0.6f, 1e-6f);
    Frames(1, 0.1f);
    // The prepended interval has just ended, so neither tween has moved yet.
    EXPECT_EQ(t->anchoredPosition.x, 0.0f);
    EXPECT_EQ(t->localScale.x, 1.0f);
    Frames(1, 0.1f);
    EXPECT_NEAR(t->anchoredPosition.x, 50.0f, 1e-3f);
    EXPECT_EQ(t->localScale.x, 2.0f);
    // At 0.4 s the second move is halfway from 100 back to 0.
    Frames(2, 0.1f);
    // The second move started from the first one's end.
    EXPECT_NEAR(t->anchoredPosition.x, 50.0f, 1e-3f);
    Frames(2, 0.1f);
    EXPECT_EQ(t->anchoredPosition.x, 0.0f);
    // The callbacks inserted after PrependInterval keep their times as written. The one at 0.25 s
    // waits for the frame that reaches 0.3 s, and the one at the very end runs before OnComplete
    // in the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"zero@1", "mid@3", "end@6", "complete@6"}));
}

TEST_F(SequenceTest, LoopsRestartFromTheFirstStepOrPlayBackwards) {
    // The hint pulse: down to 0.8 and back, three times.
    Transform* t = Node();
    int steps = 0, ends = 0, completes = 0;
    DOTween::Sequence()
        .Append(DOScale(t, 0.8f, 0.4f).SetEase(Ease::Linear))
        .Append(DOScale(t, 1.0f, 0.4f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++ends; })
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    Frames(2, 0.1f);
    // 0.2 of 0.4 s is half the way from 1 to 0.8.
    EXPECT_NEAR(t->localScale.x, 0.9f, 1e-5f);
    // Ten frames make 1.0 s, and one loop takes 0.8 s.
    Frames(8, 0.1f);  // 0.2 into the second loop
    EXPECT_NEAR(t->localScale.x, 0.9f, 1e-5f);
    EXPECT_EQ(ends, 1);
    // Frame 24 reaches 2.4 s, the end of the third loop.
    Frames(14, 0.1f);
    EXPECT_EQ(t->localScale.x, 1.0f);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);

    // Yoyo: the second loop runs the timeline backwards to the start.
    Transform* u = Node("u");
    DOTween::Sequence().Append(X(u, 100, 0.2f)).Append(Y(u, 50, 0.2f)).SetLoops(2, LoopType::Yoyo);
    Frames(4, 0.1f);
    EXPECT_EQ(u->anchoredPosition, (Vector2{100, 50}));
    Frames(1, 0.1f);
    // Going backwards, the second move is undone first: y is halfway down while x has not begun to
    // return.
    EXPECT_NEAR(u->anchoredPosition.y, 25.0f, 1e-3f);
    EXPECT_EQ(u->anchoredPosition.x, 100.0f);
    Frames(3, 0.1f);
    EXPECT_EQ(u->anchoredPosition, (Vector2{0, 0}));
    // Also covers the first sequence, which finished its three loops above.
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(SequenceTest, NestedSequencesAndChildDelaysKeepTheirTimes) {
    Transform* t = Node();
    Sequence inner = DOTween::Sequence().AppendInterval(0.1f).Append(X(t, 100, 0.2f));
    Sequence outer = DOTween::Sequence().AppendInterval(0.2f).Append(inner).Append(Y(t, 10, 0.1f).SetDelay(0.1f));
    // The inner sequence counts with its interval, 0.1 + 0.2, and the last tween with its delay,
    // 0.1 + 0.1.
    EXPECT_NEAR(outer.Duration(), 0.2f + 0.3f + 0.2f, 1e-6f);
    Frames(4, 0.1f);
    // At 0.4 s the inner sequence is 0.2 s in, which is 0.1 s into its move.
    EXPECT_NEAR(t->anchoredPosition.x, 50.0f, 1e-3f);
    Frames(2, 0.1f);
    EXPECT_EQ(t->anchoredPosition.x, 100.0f);
    EXPECT_EQ(t->anchoredPosition.y, 0.0f);  // still in its delay
    Frames(1, 0.1f);
    EXPECT_EQ(t->anchoredPosition.y, 10.0f);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, InnerCallbacksMayKillOrCompleteTheirSequence) {
    Transform* t = Node();
    int completes = 0, kills = 0;
    // Declared before it is built, because the callback captures the variable and needs the
    // finished handle when it runs.
    Sequence s;
    s = DOTween::Sequence()
            .Append(X(t, 100, 0.2f))
            .AppendCallback([&] { s.Kill(); })
            .Append(Y(t, 100, 0.2f))
            .OnComplete([&] { ++completes; })
            .OnKill([&] { ++kills; });
    Frames(5, 0.1f);
    // The kill comes at 0.2 s, so x has arrived and the move in y never begins.
    EXPECT_EQ(t->anchoredPosition, (Vector2{100, 0}));
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);

    // Complete from inside: everything at its end, OnComplete once, the
    // children's own callbacks skipped.
    Transform* u = Node("u");
    int childCompletes = 0;
    Sequence c;
    c = DOTween::Sequence()
            .Append(X(u, 100, 0.2f))
            .InsertCallback(0.1f, [&] { c.Complete(); })
            .Append(Y(u, 100, 0.2f).OnComplete([&] { ++childCompletes; }))
            .OnComplete([&] { ++completes; });
    Frames(1, 0.1f);
    // The callback runs in the first frame, yet both moves are at their ends, including the one
    // that had not started.
    EXPECT_EQ(u->anchoredPosition, (Vector2{100, 100}));
    // The counter is shared with the first half of the test, where it stayed at 0.
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(childCompletes, 0);
    EXPECT_FALSE(c.IsActive());
}

TEST_F(SequenceTest, CompleteRunsInnerCallbacksOnlyWhenAsked) {
    Transform* t = Node();
    int inner = 0, own = 0;
    // Each call builds a new sequence, as a completed one can't be played again.
    auto build = [&] {
        return DOTween::Sequence()
            .Append(X(t, 10, 1.0f).OnComplete([&] { ++inner; }))
            .AppendCallback([&] { ++inner; })
            .OnComplete([&] { ++own; });
    };
    build().Complete();
    EXPECT_EQ(t->anchoredPosition.x, 10.0f);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(own, 1);
    build().Complete(true);
    // With true, both the child's OnComplete and the appended callback run, one count each.
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(own, 2);
}

TEST_F(SequenceTest, PlacingRulesAndChildControls) {
    Transform* t = Node();
    // An empty sequence completes at its first update.
    int emptyDone = 0;
    DOTween::Sequence().OnComplete([&] { ++emptyDone; });
    Frames(1);
    EXPECT_EQ(emptyDone, 1);

    // A tween joins one sequence only; a started sequence takes nothing more.
    Tween child = X(t, 100, 0.3f);
    Sequence s = DOTween::Sequence().Append(child);
    Sequence other = DOTween::Sequence().Append(child);
    // The child already belongs to the first sequence, so nothing is added and the duration stays
    // 0.
    EXPECT_EQ(other.Duration(), 0.0f);
    Frames(1, 0.1f);
    s.Append(Y(t, 5, 1.0f));
    // The refused child and the late Append both log with this prefix.
    EXPECT_TRUE(Logged("Sequence:"));
    EXPECT_NEAR(s.Duration(), 0.3f, 1e-6f);

    // The child's own controls are ignored: the sequence drives it.
    child.Pause();
    child.Kill();
    child.Complete();
    EXPECT_TRUE(child.IsActive());
    // Still a third of the way after one frame; a Complete that took effect would have put it at
    // 100.
    EXPECT_NEAR(t->anchoredPosition.x, 33.333f, 1e-2f);
    Frames(2, 0.1f);
    EXPECT_EQ(t->anchoredPosition.x, 100.0f);
    // The child's life ends with the sequence that drives it.
    EXPECT_FALSE(child.IsActive());

    // An endless child plays once, so its sequence still ends.
    Sequence endless = DOTween::Sequence().Append(Y(t, 8, 0.2f).SetLoops(-1));
    // Placing the tween cuts its endless loops to one, which gives a span of 0.2 s.
    EXPECT_NEAR(endless.Duration(), 0.2f, 1e-6f);
    Frames(2, 0.1f);
    EXPECT_EQ(t->anchoredPosition.y, 8.0f);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(SequenceTest, ChildWhoseTargetIsDestroyedGoesSilentAndTheSequenceEnds) {
    Transform* keep = Node("keep");
    Transform* gone = Node("gone");
    // An update after the flag is set adds 1000, so even a single late call would stand out in the
    // total.
    int goneUpdates = 0, done = 0;
    bool destroyed = false;
    DOTween::Sequence()
        .Append(X(keep, 100, 0.4f))
        .Join(X(gone, 100, 0.4f).OnUpdate([&] { goneUpdates += destroyed ? 1000 : 1; }))
        .OnComplete([&] { ++done; });
    Frames(1, 0.1f);
    Destroy(gone->gameObject());
    Frames(1, 0.1f);
    // Set one frame after the Destroy call, so an update during that frame still counts as 1.
    destroyed = true;
    Frames(2, 0.1f);
    EXPECT_EQ(keep->anchoredPosition.x, 100.0f);
    // One update for each of the two frames before the flag.
    EXPECT_EQ(goneUpdates, 2);
    EXPECT_EQ(done, 1);
}

}  // namespace

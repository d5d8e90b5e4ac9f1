/*
 * Runs tweens through real engine frames with chosen time steps and compares values, callback
 * counts and handle states with results worked out by hand. Most tests create a node, start a
 * tween through a shortcut or DOTween::To, step with Frames and then look at the node. A tween
 * made between two Frames calls advances in the very next frame, while one made during a frame
 * waits for the following one. Callbacks capture locals by reference, so those locals must outlive
 * the frames that run them.
 */
#include "engine/tween/DOTween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Stand-ins for the UI components the colour and fade shortcuts serve.
struct Tinted : Component {
    // DOColor needs a public member of this name, and as there is no alpha member here, DOFade
    // falls back to color.a.
    Color color;
};
struct Group : Component {
    // Having an alpha member makes DOFade pick its first branch at compile time.
    float alpha = 1;
};

// Callback totals; one instance may be shared by several tweens to add up their calls.
struct Counts {
    int start = 0, update = 0, step = 0, complete = 0, kill = 0;
};

// Hooks all five callbacks and returns the same kind of handle, so the caller can go on chaining.
// The counters are captured by reference and must live as long as the tween can call back.
template <class H>
H Count(H h, Counts& c) {
    return h.OnStart([&c] { ++c.start; })
        .OnUpdate([&c] { ++c.update; })
        .OnStepComplete([&c] { ++c.step; })
        .OnComplete([&c] { ++c.complete; })
        .OnKill([&c] { ++c.kill; });
}

class TweenTest : public testsupport::EngineTest {
protected:
    Transform* Node(const char* name = "node", Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
};

// Checks both sides of the end: not complete one frame earlier, then exactly on the end value in
// the expected frame.
TEST_F(TweenTest, ReachesTheEndExactlyWhenTheDeltasAddUpToTheDuration) {
    struct Case {
        Ease ease;
        float duration, dt;
        int frames;  // frames after the creation frame until the end
    };
    // Sixty steps of 1/60 need not add up to exactly 1 in float, so that row also checks that
    // rounding does not cost an extra frame.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.1f, 5},
        {Ease::OutQuad, 1.0f, 1.0f / 60, 60},
        {Ease::InOutCubic, 0.3f, 0.07f, 5},  // 0.35 >= 0.3: ends with the fifth frame
        {Ease::OutBounce, 0.25f, 0.05f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        Transform* t = Node();
        t->anchoredPosition = {10, 0};
        Counts n;
        Tween tw = Count(DOAnchorPos(t, {110, -50}, c.duration).SetEase(c.ease), n);
        // Runs one frame fewer than the case needs; the last frame is stepped on its own below so
        // that its effect can be told apart.
        for (int f = 1; f < c.frames; ++f) {
            Frames(1, c.dt);
            // Never past the end on the way (these eases do not overshoot).
            ASSERT_LE(t->anchoredPosition.x, 110.0f);
            ASSERT_GE(t->anchoredPosition.x, 10.0f);
        }
        EXPECT_EQ(n.complete, 0);
        Frames(1, c.dt);
        EXPECT_EQ(t->anchoredPosition, (Vector2{110, -50}));
        EXPECT_EQ(n.complete, 1);
        EXPECT_EQ(n.kill, 1);  // auto-killed after completing
        EXPECT_FALSE(tw.IsActive());
        // Further frames must not reach the ended tween, so the update count stays at the number
        // of frames it took.
        Frames(3, c.dt);
        EXPECT_EQ(n.update, c.frames);
    }
}

TEST_F(TweenTest, StartsAdvancingInTheFrameAfterItWasCreated) {
    struct Starter : Component {
        Tween made;
        // The frame test limits creation to frame 2, which places it inside an update rather than
        // between frames.
        void Update() override {
            if (!made.IsActive() && Time::frameCount == 2)
                made = DOScale(transform(), 2.0f, 1.0f).SetEase(Ease::Linear);
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<Starter>();
    Frames(2, 0.1f);
    EXPECT_EQ(s->transform()->localScale.x, 1.0f);  // created in frame 2, not yet moved
    Frames(1, 0.1f);
    EXPECT_NEAR(s->transform()->localScale.x, 1.1f, 1e-5f);
    // The eased value between the ends: OutQuad(0.4) = 0.64.
    Transform* t = Node();
    // Without SetEase the tween uses OutQuad. Two frames of 0.1 out of 0.5 give 0.4, and 1 - 0.6 ×
    // 0.6 = 0.64.
    DOAnchorPosX(t, 100, 0.5f);
    Frames(2, 0.1f);
    EXPECT_NEAR(t->anchoredPosition.x, 64.0f, 1e-3f);
}

TEST_F(TweenTest, DelayCountsOnceBeforeTheFirstLoop) {
    Transform* t = Node();
    Counts n;
    // Only time past the delay counts towards loops. After six frames that is 0.6 - 0.3 = 0.3, one
    // whole loop of 0.2 plus 0.1, so x is back at 50.
    Count(DOAnchorPosX(t, 100, 0.2f).SetEase(Ease::Linear).SetDelay(0.3f).SetLoops(2), n);
    Frames(2, 0.1f);
    EXPECT_EQ(n.start, 0);
    EXPECT_EQ(t->anchoredPosition.x, 0.0f);
    Frames(1, 0.1f);  // delay over: starts at the start value
    EXPECT_EQ(n.start, 1);
    Frames(1, 0.1f);
    EXPECT_NEAR(t->anchoredPosition.x, 50.0f, 1e-3f);
    Frames(2, 0.1f);  // second loop restarts without a new delay
    EXPECT_NEAR(t->anchoredPosition.x, 50.0f, 1e-3f);
    EXPECT_EQ(n.complete, 0);
    Frames(1, 0.1f);  // 0.3 + 2 × 0.2
    EXPECT_EQ(t->anchoredPosition.x, 100.0f);
    EXPECT_EQ(n.complete, 1);
    // The last loop counts as a step too, in addition to OnComplete.
    EXPECT_EQ(n.step, 2);
    EXPECT_EQ(n.start, 1);
}

TEST_F(TweenTest, YoyoPlaysBackwardsAndTwoLoopsEndAtTheStart) {
    Transform* t = Node();
    Counts n;
    Count(DOScale(t, 2.0f, 0.4f).SetLoops(2, LoopType::Yoyo), n);
    Frames(4, 0.1f);
    // Exactly on the loop boundary the finished loop's end value shows, before the way back
    // begins.
    EXPECT_NEAR(t->localScale.x, 2.0f, 1e-5f);
    Frames(1, 0.1f);
    // Backwards in time, so the ease is mirrored: OutQuad(0.75) on the way back.
    EXPECT_NEAR(t->localScale.x, 1.9375f, 1e-4f);
    // At 0.7 the second loop still has 0.1 to go; the next frame ends it on the start scale.
    Frames(2, 0.1f);
    EXPECT_EQ(n.complete, 0);
    Frames(1, 0.1f);
    EXPECT_EQ(t->localScale, Vector3::one());
    EXPECT_EQ(n.complete, 1);
    EXPECT_EQ(n.step, 2);
}

TEST_F(TweenTest, IncrementalLoopsContinueFromTheLastEnd) {
    Transform* t = Node();
    t->localEulerAngles.z = 10;
    // Each loop adds -4 to where the last one ended: 10 to 6, 6 to 2, 2 to -2. After 0.3 one and a
    // half loops have passed, so the angle is 10 - 6 = 4.
    DOLocalRotate(t, {0, 0, -4}, 0.2f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    Frames(3, 0.1f);
    EXPECT_NEAR(t->localEulerAngles.z, 4.0f, 1e-4f);
    Frames(3, 0.1f);
    EXPECT_NEAR(t->localEulerAngles.z, -2.0f, 1e-4f);
}

TEST_F(TweenTest, InfiniteLoopsNeverCompleteUntilAskedTo) {
    Transform* t = Node();
    Counts n;
    // A loop count of -1 means endless. With loops of 0.1 and frames of 0.1, each frame finishes
    // one loop.
    Tween tw = Count(DOAnchorPosY(t, 10, 0.1f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo), n);
    Frames(1000, 0.1f);
    EXPECT_EQ(n.complete, 0);
    EXPECT_TRUE(tw.IsPlaying());
    EXPECT_EQ(tw.CompletedLoops(), 1000);
    // Completing an endless tween ends the loop it is in (an even one: forward).
    Frames(1, 0.05f);
    // Loop index 1000 is even and so runs forward, ending at 10 rather than 0. The second call
    // finds an ended tween and must not complete it again.
    tw.Complete();
    tw.Complete();
    EXPECT_EQ(t->anchoredPosition.y, 10.0f);
    EXPECT_EQ(n.complete, 1);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    Transform* t = Node();
    // A scale of 0 freezes scaled time while frames still pass, so only the tween with
    // SetUpdate(true) moves.
    Time::timeScale = 0;
    DOAnchorPosX(t, 100, 0.3f);
    DOAnchorPosY(t, 100, 0.3f).SetUpdate(true);
    Frames(3, 0.1f);
    EXPECT_EQ(t->anchoredPosition.x, 0.0f);
    EXPECT_EQ(t->anchoredPosition.y, 100.0f);
    // One frame of 0.1 now counts as 0.2 for the scaled tween, which has stood at zero until here:
    // 0.2 of 0.3 is done.
    Time::timeScale = 2;
    Frames(1, 0.1f);
    EXPECT_NEAR(t->anchoredPosition.x, 100 * EaseEvaluate(Ease::OutQuad, 0.2f / 0.3f), 1e-3f);
}

TEST_F(TweenTest, CompleteKillAndRestart) {
    Transform* t = Node();
    Counts a, b, c;
    // Complete jumps to the end, OnComplete once, then the auto-kill.
    Tween ta = Count(DOAnchorPosX(t, 100, 1.0f), a);
    Frames(2, 0.1f);
    ta.Complete();
    EXPECT_EQ(t->anchoredPosition.x, 100.0f);
    EXPECT_EQ(a.complete, 1);
    EXPECT_EQ(a.kill, 1);
    // Both calls hit an ended tween; the sum stays at one completion plus one kill.
    ta.Complete();
    ta.Kill();
    EXPECT_EQ(a.complete + a.kill, 2);

    // Kill stops where it is: OnKill, no OnComplete; Kill(true) completes first.
    Tween tb = Count(DOAnchorPosY(t, 100, 1.0f), b);
    Frames(2, 0.1f);
    float y = t->anchoredPosition.y;
    tb.Kill();
    Frames(2, 0.1f);
    EXPECT_EQ(t->anchoredPosition.y, y);
    EXPECT_EQ(b.complete, 0);
    EXPECT_EQ(b.kill, 1);
    Tween tb2 = DOAnchorPosY(t, -5, 1.0f);
    // Killed before any frame has run, the tween still lands on its end value because completing
    // comes first.
    tb2.Kill(true);
    EXPECT_EQ(t->anchoredPosition.y, -5.0f);

    // Kept alive when not auto-killed; Restart replays from the start values.
    t->localScale = Vector3::one();
    Tween tc = Count(DOScale(t, 3.0f, 0.2f).SetAutoKill(false).SetEase(Ease::Linear), c);
    // One frame more than the duration needs, to show that the finished tween stays in place
    // instead of being removed.
    Frames(3, 0.1f);
    EXPECT_TRUE(tc.IsActive());
    EXPECT_TRUE(tc.IsComplete());
    EXPECT_FALSE(tc.IsPlaying());
    tc.Restart();
    // Restart writes the start value back at once, without waiting for a frame.
    EXPECT_EQ(t->localScale.x, 1.0f);
    Frames(1, 0.1f);
    EXPECT_NEAR(t->localScale.x, 2.0f, 1e-4f);
    Frames(1, 0.1f);
    EXPECT_EQ(c.complete, 2);
    // OnStart belongs to the tween and not to each play: two completions, but a single start.
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.kill, 0);
    tc.Kill();
    EXPECT_EQ(c.kill, 1);
}

TEST_F(TweenTest, PauseHoldsThePlaceAndPlayGoesOn) {
    Transform* t = Node();
    Tween tw = DOAnchorPosX(t, 100, 0.4f).SetEase(Ease::Linear);
    Frames(1, 0.1f);
    // A quarter of the way is done here. The five paused frames would otherwise pass the end, and
    // the 0.3 left is used up only after Play.
    tw.Pause();
    Frames(5, 0.1f);
    EXPECT_NEAR(t->anchoredPosition.x, 25.0f, 1e-3f);
    EXPECT_FALSE(tw.IsPlaying());
    tw.Play();
    Frames(3, 0.1f);
    EXPECT_EQ(t->anchoredPosition.x, 100.0f);
}

// A handle names a slot by index, and slots are used again. An old handle must therefore be told
// apart from the slot's new owner, or it would control a stranger's tween.
TEST_F(TweenTest, HandleOfAnEndedTweenDoesNotReachTheSlotsNextTween) {
    Transform* t = Node();
    Tween old = DOAnchorPosX(t, 100, 1.0f);
    old.Kill();
    Frames(1);  // the slot is freed and reused below
    Counts n;
    Tween fresh = Count(DOAnchorPosY(t, 100, 1.0f), n);
    // Proves that the slot really was reused; without this the stale calls below would show
    // nothing.
    EXPECT_EQ(fresh.id().index, old.id().index);
    old.Kill();
    old.Complete();
    old.Pause();
    old.OnComplete([] { FAIL() << "a stale handle reached a new tween"; });
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    Frames(61);
    EXPECT_EQ(n.complete, 1);
    // A default-made handle refers to no tween, and calls on it do nothing.
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill();
}

TEST_F(TweenTest, RelativeFromAndRotationModes) {
    Transform* t = Node();
    t->anchoredPosition = {10, 20};
    // A relative end is an offset from the start: 10 + 5 and 20 - 5 give {15, 15}.
    DOAnchorPos(t, {5, -5}, 0.1f).SetRelative();
    Frames(2, 0.1f);
    EXPECT_EQ(t->anchoredPosition, (Vector2{15, 15}));

    // From: jumps to the given value now and plays back to the current one.
    t->localScale = {1, 1, 1};
    DOScale(t, 0.0f, 0.2f).From();
    EXPECT_EQ(t->localScale, Vector3::zero());
    Frames(3, 0.1f);
    EXPECT_EQ(t->localScale, Vector3::one());

    // From 350 to 10: the short way through 360, or all the way back.
    Transform* fast = Node("fast");
    Transform* full = Node("full");
    // Fast turns by +20 and is at 360 halfway; the full mode turns by -340 and is at 180.
    fast->localEulerAngles.z = full->localEulerAngles.z = 350;
    DOLocalRotate(fast, {0, 0, 10}, 0.2f).SetEase(Ease::Linear);
    DOLocalRotate(full, {0, 0, 10}, 0.2f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(1, 0.1f);
    EXPECT_NEAR(fast->localEulerAngles.z, 360.0f, 1e-3f);
    EXPECT_NEAR(full->localEulerAngles.z, 180.0f, 1e-3f);
    Frames(1, 0.1f);
    // The fast turn may finish on 370 instead of 10, so the angle is brought into one turn before
    // comparing: (370 + 360) mod 360 = 10.
    EXPECT_NEAR(std::fmod(fast->localEulerAngles.z + 360.0f, 360.0f), 10.0f, 1e-3f);
    EXPECT_EQ(full->localEulerAngles.z, 10.0f);
}

TEST_F(TweenTest, ShortcutsAndToReachTheirEndValues) {
    Transform* parent = Node("parent");
    // An offset parent makes world and local position differ, so DOMove would miss its end if it
    // wrote the local one.
    parent->anchoredPosition = {100, 200};
    Transform* t = Node("child", parent);
    auto* tint = t->gameObject()->AddComponent<Tinted>();
    auto* group = t->gameObject()->AddComponent<Group>();
    Tinted* fadedImage = Node("image")->gameObject()->AddComponent<Tinted>();
    float f = 0;
    Vector2 v2;
    Vector3 v3;
    Color col = Color::black();
    DOMove(t, {150, 250, 0}, 0.3f);
    DOSizeDelta(t, {40, 30}, 0.3f);
    DOScale(t, {2, 3, 1}, 0.3f);
    DOColor(tint, Color{1, 0, 0, 0.5f}, 0.3f);
    DOFade(group, 0.25f, 0.3f);
    DOFade(fadedImage, 0.0f, 0.3f);
    DOTween::To([&] { return f; }, [&](float x) { f = x; }, 7.0f, 0.3f);
    DOTween::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2{1, 2}, 0.3f);
    DOTween::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3{1, 2, 3}, 0.3f);
    DOTween::To([&] { return col; }, [&](Color x) { col = x; }, Color::white(), 0.3f);
    // Six shortcuts and four To calls, all playing before the first frame.
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 10);
    Frames(3, 0.1f);
    EXPECT_EQ(t->position(), (Vector3{150, 250, 0}));
    EXPECT_EQ(t->sizeDelta, (Vector2{40, 30}));
    EXPECT_EQ(t->localScale, (Vector3{2, 3, 1}));
    EXPECT_EQ(tint->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(group->alpha, 0.25f);
    // Fading changes alpha alone; the other channels keep the colour the component was made with.
    EXPECT_EQ(fadedImage->color, (Color{1, 1, 1, 0}));
    EXPECT_EQ(f, 7.0f);
    EXPECT_EQ(v2, (Vector2{1, 2}));
    EXPECT_EQ(v3, (Vector3{1, 2, 3}));
    EXPECT_EQ(col, Color::white());
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    // A null target gives an empty handle.
    EXPECT_FALSE(DOAnchorPos(nullptr, {1, 1}, 1).IsActive());
}

TEST_F(TweenTest, PathsMoveAtConstantSpeedAndEndOnTheLastPoint) {
    Transform* t = Node();
    t->anchoredPosition = {0, 0};
    // From (0, 0): 100 right, then 100 up; half the time is the corner.
    DOPath(t, {{100, 0, 0}, {100, 100, 0}}, 1.0f).SetEase(Ease::Linear);
    // The path is 200 long, so 0.3 of the time covers 60, all on the first segment. At 0.7 it is
    // 140: the first 100 to the corner and 40 upwards.
    Frames(3, 0.1f);
    EXPECT_NEAR(t->position().x, 60.0f, 1e-3f);
    EXPECT_NEAR(t->position().y, 0.0f, 1e-3f);
    Frames(4, 0.1f);
    EXPECT_NEAR(t->position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(t->position().y, 40.0f, 1e-3f);
    Frames(3, 0.1f);
    EXPECT_EQ(t->position(), (Vector3{100, 100, 0}));

    // Catmull-Rom passes through its points and ends on the last one.
    Transform* parent = Node("parent");
    // With the parent at x = 1000, the local end of 200 must appear as 1200 in world space.
    parent->anchoredPosition = {1000, 0};
    Transform* c = Node("curve", parent);
    std::vector<Vector3> seen;
    DOLocalPath(c, {{100, 100, 0}, {200, 0, 0}}, 1.0f, PathType::CatmullRom).SetEase(Ease::Linear).OnUpdate([&] {
        seen.push_back(c->localPosition());
    });
    Frames(10, 0.1f);
    EXPECT_EQ(c->localPosition(), (Vector3{200, 0, 0}));
    EXPECT_EQ(c->position(), (Vector3{1200, 0, 0}));
    float closest = 1e9f, highest = -1e9f;
    // Only one position per frame is recorded and none need fall on the middle point, hence the
    // loose limits. The height limits check that the curve gets near 100 without swinging far
    // above it.
    for (Vector3 p : seen) {
        closest = std::min(closest, Vector3::Distance(p, {100, 100, 0}));
        highest = std::max(highest, p.y);
    }
    EXPECT_LT(closest, 8.0f);  // the sample nearest the middle point
    EXPECT_LT(highest, 110.0f);
    EXPECT_GT(highest, 95.0f);
}

TEST_F(TweenTest, CallbacksRunInOrderAndMayEndTheirOwnTween) {
    Transform* t = Node();
    std::vector<std::string> log;
    DOAnchorPosX(t, 1, 0.2f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    // The third frame adds nothing to the log, since the tween ended in the second.
    Frames(3, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "step", "complete", "kill"}));

    // Killing itself from OnUpdate: nothing more runs, OnKill once.
    Counts k;
    Tween self;
    // This OnUpdate replaces the one set by Count, so it counts by itself. The lambda captures the
    // handle variable, which is assigned before any frame can run the callback.
    self = Count(DOAnchorPosY(t, 100, 1.0f), k).OnUpdate([&] {
        ++k.update;
        self.Kill();
    });
    Frames(3, 0.1f);
    EXPECT_EQ(k.update, 1);
    EXPECT_EQ(k.kill, 1);
    EXPECT_EQ(k.complete, 0);

    // Completing itself from OnUpdate: the end value and OnComplete once.
    Counts c;
    Tween jump;
    jump = Count(DOScale(t, 5.0f, 1.0f), c).OnUpdate([&] { jump.Complete(); });
    Frames(2, 0.1f);
    EXPECT_EQ(t->localScale.x, 5.0f);
    EXPECT_EQ(c.complete, 1);
    EXPECT_EQ(c.kill, 1);

    // Restarting from OnUpdate in the last frame: that frame does not complete it.
    Counts r;
    int restarts = 0;
    Tween back;
    back = Count(DOAnchorPosX(t, 50, 0.2f), r).OnUpdate([&] {
        // The counter is raised only when x has reached 50, so the first arrival restarts and the
        // second is left to complete. The start value is 1, where the first tween of this test
        // left x.
        if (t->anchoredPosition.x == 50 && restarts++ == 0) back.Restart();
    });
    Frames(2, 0.1f);
    EXPECT_EQ(r.complete, 0);
    EXPECT_TRUE(back.IsPlaying());
    EXPECT_EQ(t->anchoredPosition.x, 1.0f);
    Frames(2, 0.1f);
    EXPECT_EQ(r.complete, 1);

    // Restarting from OnComplete loops by hand.
    int plays = 0;
    Tween again;
    // Without SetAutoKill(false) the tween would be killed after completing. Restart runs after
    // plays one and two; the third is left finished.
    again = DOSizeDelta(t, {10, 10}, 0.1f).SetAutoKill(false).OnComplete([&] {
        if (++plays < 3) again.Restart();
    });
    Frames(10, 0.1f);
    EXPECT_EQ(plays, 3);
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensDuringTheUpdate) {
    Transform* t = Node();
    Transform* u = Node("u");
    // A callback that creates hundreds of tweens (new storage) while it runs,
    // and kills one that comes later in this frame's list.
    std::vector<Tween> made;
    Tween later;
    int laterUpdates = 0;
    DOAnchorPosX(t, 100, 0.1f).OnComplete([&] {
        for (int i = 0; i < 600; ++i) made.push_back(DOTween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f));
        made.push_back(DOScale(t, 4.0f, 0.1f).SetEase(Ease::Linear));
        later.Kill();
    });
    // Created after the tween that kills it, so its turn in the same frame has not come yet and
    // its callback never runs.
    later = DOAnchorPosY(u, 100, 1.0f).OnUpdate([&] { ++laterUpdates; });
    Frames(1, 0.1f);
    EXPECT_EQ(t->anchoredPosition.x, 100.0f);
    EXPECT_EQ(laterUpdates, 0);
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(t->localScale.x, 1.0f);  // made this frame, moves from the next
    Frames(1, 0.1f);
    EXPECT_EQ(t->localScale.x, 4.0f);
    // The 600 long tweens remain: the first completed, the later one was killed and the scale
    // tween has just finished.
    EXPECT_EQ(DOTween::TotalActiveTweens(), 600);
    // Kill every tween from inside one of them.
    int killed = 0;
    DOTween::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.5f).OnUpdate([&] { killed = DOTween::KillAll(); });
    Frames(1, 0.1f);
    // The count includes the tween whose callback is running: 600 + 1.
    EXPECT_EQ(killed, 601);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    EXPECT_EQ(made.front().IsActive(), false);
}

TEST_F(TweenTest, KillByTargetAndKillAll) {
    Transform* a = Node("a");
    Transform* b = Node("b");
    Counts na, nb;
    Count(DOAnchorPosX(a, 100, 1.0f), na);
    Count(DOScale(a, 2.0f, 1.0f), na);
    Count(DOAnchorPosX(b, 100, 1.0f), nb);
    // To is given only a getter and a setter, so SetTarget is what lets a kill by target find this
    // tween.
    Tween tagged = DOTween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetTarget(b);
    Frames(1);
    EXPECT_TRUE(DOTween::IsTweening(a));
    EXPECT_EQ(DOKill(a), 2);
    EXPECT_FALSE(DOTween::IsTweening(a));
    EXPECT_EQ(na.kill, 2);
    EXPECT_EQ(na.complete, 0);
    // Completes both tweens of b before killing them; nb sees one completion because the tagged
    // tween has no counters.
    EXPECT_EQ(DOKill(b, true), 2);
    EXPECT_EQ(b->anchoredPosition.x, 100.0f);
    EXPECT_EQ(nb.complete, 1);
    EXPECT_FALSE(tagged.IsActive());
    DOScale(b, 2.0f, 1.0f);
    DOScale(a, 2.0f, 1.0f);
    EXPECT_EQ(DOTween::KillAll(), 2);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, DestroyedTargetStopsItsTweensWithoutCallbacks) {
    // Every callback touches the component; after the destroy none may run.
    struct Flyer : Component {
        Color color;
        int calls = 0;
        float value = 0;
    };
    auto* flyer = Node("flyer")->gameObject()->AddComponent<Flyer>();
    int after = 0;
    bool destroyed = false;
    // Must not touch the component once it is gone, so late calls go to a local counter instead.
    // The pointer is captured by value, the flag and the counter by reference.
    auto touch = [&, flyer] {
        if (destroyed)
            ++after;
        else
            ++flyer->calls;
    };
    Tween move = DOAnchorPos(flyer->transform(), {100, 100}, 1.0f).OnUpdate(touch).OnComplete(touch).OnKill(touch);
    Tween color = DOColor(flyer, Color::red(), 1.0f).OnUpdate(touch).OnKill(touch);
    // The getter and setter use the component directly, and the tween learns of its owner only
    // through SetLink.
    Tween linked = DOTween::To([flyer] { return flyer->value; }, [flyer](float v) { flyer->value = v; }, 1.0f, 1.0f)
                       .SetLink(flyer->gameObject())
                       .OnKill(touch);
    Sequence seq = DOTween::Sequence().AppendInterval(1).SetTarget(flyer).OnComplete(touch).OnKill(touch);
    Frames(2);
    Destroy(flyer->gameObject());
    Frames(1);  // the destroy happens at the end of this frame
    destroyed = true;
    // Long enough for the one-second tweens and the interval to have run out, had any of them
    // survived.
    Frames(90);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(color.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ExceptionsInCallbacksAreLoggedAndTheTweenGoesOn) {
    Transform* t = Node();
    int completes = 0;
    // The exception from OnStart is caught and logged, and the tween still runs to its completion.
    DOAnchorPosX(t, 10, 0.2f).OnStart([] { throw std::runtime_error("boom"); }).OnComplete([&] { ++completes; });
    Frames(3, 0.1f);
    EXPECT_TRUE(Logged("boom"));
    EXPECT_EQ(completes, 1);
    // A throwing setter ends its tween.
    Tween bad = DOTween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter"); }, 1.0f, 1.0f);
    // Unlike a failing callback, a failing setter ends the tween in the frame where it throws.
    Frames(1);
    EXPECT_TRUE(Logged("setter"));
    EXPECT_FALSE(bad.IsActive());
}

TEST_F(TweenTest, EngineResetDropsEveryTweenWithoutCallbacks) {
    Transform* t = Node();
    int calls = 0;
    Tween tw = DOAnchorPosX(t, 10, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Sequence seq = DOTween::Sequence().Append(DOScale(t, 2.0f, 1.0f)).OnKill([&] { ++calls; });
    Frames(1);
    // The reset drops a plain tween and a sequence holding another tween, both still running, and
    // must not report this through OnKill.
    Engine::Reset();
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    // Runs past the end of both durations, so a surviving tween would have called back by now.
    Frames(100);
    EXPECT_EQ(calls, 0);
}

}  // namespace

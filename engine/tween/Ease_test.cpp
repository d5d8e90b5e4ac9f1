/*
 * Checks the easing table and the keyframe curves against values worked out by hand. The ease
 * tests go from properties that hold for the whole enumeration, through single known points, to
 * the shape of the curves and the overshoot parameter. The curve tests cover evaluation, key order
 * and the two JSON forms. They need no engine setup, since the tested functions depend on their
 * arguments alone.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/tween/AnimationCurve.h"

using namespace engine;

namespace {

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    // Runs over kEaseCount, so an ease added before the last enumerator is covered without
    // touching the test.
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = Ease(i);
        SCOPED_TRACE(EaseName(e));
        // Exact comparison is intended: InExpo's own formula would give 1/1024 here.
        EXPECT_EQ(EaseEvaluate(e, 0), 0.0f);
        EXPECT_EQ(EaseEvaluate(e, 1), 1.0f);
        // Progress outside 0..1 is clamped, never extrapolated.
        EXPECT_EQ(EaseEvaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseEvaluate(e, 1.5f), 1.0f);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Most points are at halves and quarters, where the powers are short fractions. OutBack at
    // 0.5, for example, is 1 + 0.25 * (1.70158 - 1.35079) = 1.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutExpo, 0.5f, 1 - 1.0f / 32},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        // The tolerance leaves room for float rounding in the sine, power and root functions.
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, BackAndElasticLeaveTheRangeTheOthersClimbSteadily) {
    auto maxOf = [](Ease e) {
        // Starts below anything an ease returns, so the first sample replaces it.
        float m = -10;
        for (int k = 0; k <= 1000; ++k) m = std::max(m, EaseEvaluate(e, k / 1000.0f));
        return m;
    };
    EXPECT_GT(maxOf(Ease::OutBack), 1.09f);  // about 1.0998 with the standard overshoot
    EXPECT_LT(maxOf(Ease::OutBack), 1.11f);
    EXPECT_GT(maxOf(Ease::OutElastic), 1.0f);
    // 0.09 * (2.70158 * 0.3 - 1.70158) is about -0.08.
    EXPECT_LT(EaseEvaluate(Ease::InBack, 0.3f), 0.0f);

    // The Bounce eases are missing because they fall back between bounces, although they stay
    // within 0..1.
    const Ease steady[] = {Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
                           Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
                           Ease::InQuart,    Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,
                           Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo, Ease::InCirc,
                           Ease::OutCirc,    Ease::InOutCirc};
    for (Ease e : steady) {
        SCOPED_TRACE(EaseName(e));
        float last = 0;
        for (int k = 1; k <= 200; ++k) {
            float v = EaseEvaluate(e, k / 200.0f);
            // The small slack on the lower bound absorbs rounding between neighbouring samples;
            // the upper bound has none.
            ASSERT_GE(v, last - 1e-6f);
            ASSERT_LE(v, 1.0f);
            last = v;
        }
    }
}

TEST(Ease, OvershootParameterShapesTheBackEases) {
    // Without overshoot OutBack is OutCubic; a larger one swings further.
    EXPECT_NEAR(EaseEvaluate(Ease::OutBack, 0.3f, 0), EaseEvaluate(Ease::OutCubic, 0.3f), 1e-6f);
    // At 0.6 an overshoot of 3 gives 1.224, the default about 1.099.
    EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.6f, 3), EaseEvaluate(Ease::OutBack, 0.6f));
}

TEST(AnimationCurve, HermiteLinearStepAndClamping) {
    // Flat ends: smoothstep 3t² − 2t³.
    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // 3/16 - 2/64 = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
    // Tangents equal to the slope reproduce the line.
    AnimationCurve line = AnimationCurve::Linear(0, 2, 2, 4);
    // The slope is 1, so half a second after the start value 2 the line is at 2.5.
    EXPECT_NEAR(line.Evaluate(0.5f), 2.5f, 1e-6f);
    // Linear interpolation ignores the tangents.
    AnimationCurve tent({{0, 0, 5, 5}, {0.5f, 1, 5, -5}, {1, 0, 5, 5}}, CurveInterpolation::Linear);
    // Halfway up the first side of the tent; the tangents of 5 would bend a Hermite curve away
    // from 0.5.
    EXPECT_NEAR(tent.Evaluate(0.25f), 0.5f, 1e-6f);
    EXPECT_NEAR(tent.Evaluate(0.75f), 0.5f, 1e-6f);
    // An infinite tangent holds the left value.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({{0, 1, 0, inf}, {1, 3, inf, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    // The last key's time returns its value before the tangents are looked at, so the step lands
    // on 3.
    EXPECT_EQ(step.Evaluate(1.0f), 3.0f);
    // Outside the keys: the end values; no keys: 0.
    EXPECT_EQ(line.Evaluate(-1), 2.0f);
    EXPECT_EQ(line.Evaluate(5), 4.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    // Keys given out of order are sorted.
    AnimationCurve unsorted({{1, 10}, {0, 0}}, CurveInterpolation::Linear);
    EXPECT_NEAR(unsorted.Evaluate(0.5f), 5.0f, 1e-5f);
    // The new key falls between times 0 and 1 and therefore gets index 1.
    EXPECT_EQ(unsorted.AddKey(0.5f, 7), 1);
    // Exactly on a key the left neighbour is that key and s is 0, which returns its value.
    EXPECT_NEAR(unsorted.Evaluate(0.5f), 7.0f, 1e-6f);
}

TEST(AnimationCurve, JsonFormsRoundTrip) {
    AnimationCurve c({{0, 0, 0, 2}, {1, 1, 0.5f, 0}}, CurveInterpolation::Linear);
    AnimationCurve back = nlohmann::json(c).get<AnimationCurve>();
    ASSERT_EQ(back.length(), 2);
    // A default curve is Hermite, so Linear here shows that the mode was read back.
    EXPECT_EQ(back.interpolation, CurveInterpolation::Linear);
    EXPECT_EQ(back.keys[0].outTangent, 2.0f);
    EXPECT_EQ(back.keys[1].inTangent, 0.5f);

    // A bare array of keys, members missing, entries that are not objects skipped.
    auto bare = nlohmann::json::parse(R"([{"time": 1, "value": 4}, 7, {"value": 2}])").get<AnimationCurve>();
    // The 7 is dropped, and the entry without a time gets 0 and sorts in front of the one at 1.
    ASSERT_EQ(bare.length(), 2);
    EXPECT_EQ(bare.keys[0].time, 0.0f);
    EXPECT_EQ(bare.keys[0].value, 2.0f);
    // A bare array carries no mode, so the default of the new curve stays.
    EXPECT_EQ(bare.interpolation, CurveInterpolation::Hermite);
}

}  // namespace

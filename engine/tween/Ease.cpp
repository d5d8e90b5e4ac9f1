/*
 * Turns linear progress into eased progress through a table of plain functions with one shared
 * signature. The functions are written for t between 0 and 1: EaseEvaluate settles the ends itself
 * before the lookup, while callers of EaseFunctionOf have to do that on their own. The second
 * argument shapes the Back curves alone. A value outside the enumeration behaves as Linear.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// The unused second parameter gives every function the type that the table stores.
float Linear(float t, float) { return t; }
float InSine(float t, float) { return 1 - std::cos(t * kHalfPi); }
float OutSine(float t, float) { return std::sin(t * kHalfPi); }
float InOutSine(float t, float) { return -0.5f * (std::cos(kPi * t) - 1); }
float InQuad(float t, float) { return t * t; }
// Equals 1 - (1 - t)², so 0.5 gives 0.75.
float OutQuad(float t, float) { return -t * (t - 2); }
float InOutQuad(float t, float) { return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t; }
float InCubic(float t, float) { return t * t * t; }
float OutCubic(float t, float) {
    // Shifts t to -1..0, where the cube is negative: 0.5 becomes -0.5, and -0.125 + 1 is 0.875.
    t -= 1;
    return t * t * t + 1;
}
float InOutCubic(float t, float) {
    if (t < 0.5f) return 4 * t * t * t;
    // Maps the second half onto -1..0, so 0.75 becomes -0.5 and the result is 0.9375.
    t = 2 * t - 2;
    return 0.5f * t * t * t + 1;
}
float InQuart(float t, float) { return t * t * t * t; }
float OutQuart(float t, float) {
    // An even power loses the sign of t, hence the subtraction from 1 here instead of the addition
    // used for odd powers.
    t -= 1;
    return 1 - t * t * t * t;
}
float InOutQuart(float t, float) {
    if (t < 0.5f) return 8 * t * t * t * t;
    t -= 1;
    return 1 - 8 * t * t * t * t;
}
float InQuint(float t, float) { return t * t * t * t * t; }
float OutQuint(float t, float) {
    t -= 1;
    return t * t * t * t * t + 1;
}
float InOutQuint(float t, float) {
    if (t < 0.5f) return 16 * t * t * t * t * t;
    t = 2 * t - 2;
    return 0.5f * t * t * t * t * t + 1;
}
// At t = 0 this gives 1/1024, not 0, so the exact start comes from EaseEvaluate.
float InExpo(float t, float) { return std::pow(2.0f, 10 * (t - 1)); }
float OutExpo(float t, float) { return 1 - std::pow(2.0f, -10 * t); }
float InOutExpo(float t, float) {
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 20 * t - 10);
    return 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
}
// The root needs t within -1..1; beyond that the result is NaN.
float InCirc(float t, float) { return 1 - std::sqrt(1 - t * t); }
float OutCirc(float t, float) {
    t -= 1;
    return std::sqrt(1 - t * t);
}
float InOutCirc(float t, float) {
    if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
    t = 2 * t - 2;
    return 0.5f * (std::sqrt(1 - t * t) + 1);
}
// Amplitude 1, period 0.3 (0.45 for InOut), as Penner's defaults.
float InElastic(float t, float) {
    // s is a quarter period. It puts the sine at -1 where the shifted t is 0, so the curve ends on
    // 1.
    constexpr float p = 0.3f, s = p / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p);
}
float OutElastic(float t, float) {
    constexpr float p = 0.3f, s = p / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}
float InOutElastic(float t, float) {
    constexpr float p = 0.45f, s = p / 4;
    t = 2 * t - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p);
    return 0.5f * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}
// Negative while t is below s / (s + 1), about 0.63 with the default overshoot.
float InBack(float t, float s) { return t * t * ((s + 1) * t - s); }
float OutBack(float t, float s) {
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
float InOutBack(float t, float s) {
    // Each half is drawn at half height, which would halve the swing too. Raising 1.70158 to about
    // 2.595 brings it back to roughly 10%.
    s *= 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}
// Four parabolas of equal curvature that meet at 1, the later ones with their low points at 0.75,
// 0.9375 and 0.984375. For t = 0.5 the second applies: 0.5 - 0.54545 is -0.04545, and 7.5625 times
// its square plus 0.75 is 0.765625.
float OutBounce(float t, float) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// OutBounce turned around both axes, so 0.5 gives 1 - 0.765625 = 0.234375.
float InBounce(float t, float s) { return 1 - OutBounce(1 - t, s); }
float InOutBounce(float t, float s) {
    if (t < 0.5f) return 0.5f * InBounce(2 * t, s);
    return 0.5f * OutBounce(2 * t - 1, s) + 0.5f;
}

struct Entry {
    float (*fn)(float, float);
    const char* name;
};

// Indexed by Ease; the static_assert below keeps the two in step.
// clang-format off
constexpr Entry kTable[] = {
    {Linear, "Linear"},
    {InSine, "InSine"}, {OutSine, "OutSine"}, {InOutSine, "InOutSine"},
    {InQuad, "InQuad"}, {OutQuad, "OutQuad"}, {InOutQuad, "InOutQuad"},
    {InCubic, "InCubic"}, {OutCubic, "OutCubic"}, {InOutCubic, "InOutCubic"},
    {InQuart, "InQuart"}, {OutQuart, "OutQuart"}, {InOutQuart, "InOutQuart"},
    {InQuint, "InQuint"}, {OutQuint, "OutQuint"}, {InOutQuint, "InOutQuint"},
    {InExpo, "InExpo"}, {OutExpo, "OutExpo"}, {InOutExpo, "InOutExpo"},
    {InCirc, "InCirc"}, {OutCirc, "OutCirc"}, {InOutCirc, "InOutCirc"},
    {InElastic, "InElastic"}, {OutElastic, "OutElastic"}, {InOutElastic, "InOutElastic"},
    {InBack, "InBack"}, {OutBack, "OutBack"}, {InOutBack, "InOutBack"},
    {InBounce, "InBounce"}, {OutBounce, "OutBounce"}, {InOutBounce, "InOutBounce"},
};
// clang-format on
static_assert(sizeof(kTable) / sizeof(kTable[0]) == kEaseCount);

}  // namespace

float EaseEvaluate(Ease ease, float t, float overshoot) {
    // Exact ends, so a finished tween sits on its end value whatever the curve.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    int i = int(ease);
    // The range test keeps a cast from an arbitrary integer from reading past the table.
    if (i < 0 || i >= kEaseCount) return t;
    return kTable[i].fn(t, overshoot);
}

// The returned function does no clamping, so its values at the exact ends can be slightly off, as
// with InExpo.
detail::EaseFunction detail::EaseFunctionOf(Ease ease) {
    int i = int(ease);
    return i >= 0 && i < kEaseCount ? kTable[i].fn : Linear;
}

const char* EaseName(Ease ease) {
    int i = int(ease);
    return i >= 0 && i < kEaseCount ? kTable[i].name : "Ease?";
}

}  // namespace engine

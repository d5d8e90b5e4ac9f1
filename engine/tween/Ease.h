// Easing curves for tweens: an enumeration and a table of the standard
// Penner functions. Every ease maps 0 to 0 and 1 to 1 exactly; only Back and
// Elastic leave the 0..1 range in between.
#pragma once

namespace engine {

// clang-format off
enum class Ease : unsigned char {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

inline constexpr int kEaseCount = int(Ease::InOutBounce) + 1;
// Penner's standard Back overshoot (about 10% past the end).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased value of `t` (clamped to 0..1). `overshoot` only affects the Back eases.
float EaseEvaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
// "OutBack" and so on; "Ease?" for a value outside the enumeration.
const char* EaseName(Ease ease);

namespace detail {
// The table entry behind an ease, for callers that clamp themselves (0 < t < 1).
using EaseFunction = float (*)(float t, float overshoot);
EaseFunction EaseFunctionOf(Ease ease);
}  // namespace detail

}  // namespace engine

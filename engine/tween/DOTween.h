// Tweens: values that move over time toward an end value, driven once per
// frame after Update and routines. Include this header for the whole API:
//
//   DOAnchorPos(rt, {0, 300}, 0.3f).SetEase(Ease::OutBack).OnComplete([this] { Done(); });
//   DOTween::Sequence()
//       .Append(DOScale(t, 0.8f, 0.4f))
//       .Append(DOScale(t, 1.0f, 0.4f))
//       .SetLoops(-1);
//   DOTween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetLink(owner);
//
// Timing: a tween created during frame N first advances in frame N+1 and
// reaches its end value in the first frame where the deltas since then add
// up to its delay plus its duration (times its loops). Scaled tweens use
// Time::deltaTime, SetUpdate(true) ones Time::unscaledDeltaTime.
// Targets are weak: a tween whose target (or link) is destroyed ends
// quietly, with no callback; a tween inside a sequence goes silent and the
// sequence plays on. Callbacks may create and kill tweens, the running one
// included. The default ease is OutQuad (Linear for sequences). Main thread
// only.
#pragma once
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShortcutExtensions.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/detail/TweenValue.h"

namespace engine {

class Object;

class DOTween {
public:
    // Tweens anything through a getter and a setter; T is float, Vector2,
    // Vector3 or Color. The functions are stored once, at creation. Link the
    // tween to the object the lambdas touch (SetLink/SetTarget).
    template <class Getter, class Setter, class T>
    static Tween To(Getter getter, Setter setter, T endValue, float duration);

    static engine::Sequence Sequence();

    // Kills the tweens whose target is `target` (completing them first when
    // `complete`); returns how many.
    static int Kill(Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    // True when a playing tween has `target`.
    static bool IsTweening(Object* target);
    // Tweens alive (not children of a sequence), and those of them playing.
    static int TotalActiveTweens();
    static int TotalPlayingTweens();

    // Engine internals: the per-frame step, and the reset that drops every
    // tween without callbacks (Engine::Reset).
    static void UpdateAll();
    static void Clear();
};

template <class Getter, class Setter, class T>
Tween DOTween::To(Getter getter, Setter setter, T endValue, float duration) {
    static_assert(detail::TweenValue<T>::dims > 0, "DOTween::To tweens float, Vector2, Vector3 or Color");
    float end[4];
    detail::TweenValue<T>::Pack(endValue, end);
    return Tween(detail::CreateCustomTween(
        detail::TweenValue<T>::dims, end, duration,
        [g = std::move(getter)](float* out) { detail::TweenValue<T>::Pack(T(g()), out); },
        [s = std::move(setter)](const float* v) { s(detail::TweenValue<T>::Unpack(v)); }));
}

}  // namespace engine

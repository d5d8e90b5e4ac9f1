// Tweens of scene values, each linked to the object it changes: transforms
// (position, local position, anchored position, scale, rotation, size),
// colours and fades of any component with a public `Color color` member
// (images, texts) and fades of one with a public `float alpha` (canvas
// groups). A null target gives an empty handle.
#pragma once
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/detail/TweenValue.h"

namespace engine {

class Transform;

Tween DOMove(Transform* t, Vector3 end, float duration);
Tween DOMoveX(Transform* t, float end, float duration);
Tween DOMoveY(Transform* t, float end, float duration);
Tween DOLocalMove(Transform* t, Vector3 end, float duration);
Tween DOLocalMoveX(Transform* t, float end, float duration);
Tween DOLocalMoveY(Transform* t, float end, float duration);
Tween DOAnchorPos(Transform* t, Vector2 end, float duration);
Tween DOAnchorPosX(Transform* t, float end, float duration);
Tween DOAnchorPosY(Transform* t, float end, float duration);
Tween DOScale(Transform* t, Vector3 end, float duration);
Tween DOScale(Transform* t, float end, float duration);  // all three axes
Tween DOScaleX(Transform* t, float end, float duration);
Tween DOScaleY(Transform* t, float end, float duration);
// Euler angles in degrees (a 2D node turns about z).
Tween DORotate(Transform* t, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
Tween DOSizeDelta(Transform* t, Vector2 end, float duration);
// Through `points` from the current position; Linear paths move at constant
// speed along the segments. `resolution` samples per segment measure the
// Catmull-Rom length.
Tween DOPath(Transform* t, const std::vector<Vector3>& points, float duration, PathType type = PathType::Linear,
             int resolution = 10);
Tween DOLocalPath(Transform* t, const std::vector<Vector3>& points, float duration, PathType type = PathType::Linear,
                  int resolution = 10);

// Kills the tweens whose target is `target`; returns how many.
int DOKill(Object* target, bool complete = false);

template <class T>
Tween DOColor(T* target, Color end, float duration) {
    static_assert(std::is_base_of_v<Object, T>, "tween targets are scene objects");
    float e[4];
    detail::TweenValue<Color>::Pack(end, e);
    return Tween(detail::CreatePropertyTween(
        target, 4, e, duration,
        [](Object* o, float* out) { detail::TweenValue<Color>::Pack(static_cast<T*>(o)->color, out); },
        [](Object* o, const float* v) { static_cast<T*>(o)->color = detail::TweenValue<Color>::Unpack(v); }));
}

// The `alpha` member when T has one (canvas group), else the colour's alpha.
template <class T>
Tween DOFade(T* target, float end, float duration) {
    static_assert(std::is_base_of_v<Object, T>, "tween targets are scene objects");
    if constexpr (requires(T & x) { x.alpha = 1.0f; }) {
        return Tween(detail::CreatePropertyTween(
            target, 1, &end, duration, [](Object* o, float* out) { out[0] = static_cast<T*>(o)->alpha; },
            [](Object* o, const float* v) { static_cast<T*>(o)->alpha = v[0]; }));
    } else {
        return Tween(detail::CreatePropertyTween(
            target, 1, &end, duration, [](Object* o, float* out) { out[0] = static_cast<T*>(o)->color.a; },
            [](Object* o, const float* v) { static_cast<T*>(o)->color.a = v[0]; }));
    }
}

}  // namespace engine

/*
 * Builds tweens of a transform's values from pairs of plain functions, one that packs the current
 * value into floats and one that writes floats back. Make packs the end value the same way and
 * hands it with the pair to detail::CreatePropertyTween, whose result becomes the returned handle;
 * paths go to CreatePathTween with a pair for the whole position. The functions keep no state, so
 * what a tween changes depends on the object and the pair passed in. Getter, setter and end value
 * must agree on the number of floats.
 */
#include "engine/tween/ShortcutExtensions.h"

#include "engine/Transform.h"
#include "engine/tween/DOTween.h"

namespace engine {

namespace {

// The cast is unchecked: it holds because the accessors below are only passed on together with a
// Transform*.
Transform* T(Object* o) { return static_cast<Transform*>(o); }

void GetPosition(Object* o, float* v) { detail::TweenValue<Vector3>::Pack(T(o)->position(), v); }
void SetPosition(Object* o, const float* v) { T(o)->setPosition(detail::TweenValue<Vector3>::Unpack(v)); }
void GetPositionX(Object* o, float* v) { v[0] = T(o)->position().x; }
// Reads the position again at each write and replaces x alone, so a tween of y on the same
// transform keeps its progress.
void SetPositionX(Object* o, const float* v) {
    Vector3 p = T(o)->position();
    p.x = v[0];
    T(o)->setPosition(p);
}
void GetPositionY(Object* o, float* v) { v[0] = T(o)->position().y; }
void SetPositionY(Object* o, const float* v) {
    Vector3 p = T(o)->position();
    p.y = v[0];
    T(o)->setPosition(p);
}
void GetLocal(Object* o, float* v) { detail::TweenValue<Vector3>::Pack(T(o)->localPosition(), v); }
void SetLocal(Object* o, const float* v) { T(o)->setLocalPosition(detail::TweenValue<Vector3>::Unpack(v)); }
void GetLocalX(Object* o, float* v) { v[0] = T(o)->localPosition().x; }
void SetLocalX(Object* o, const float* v) {
    Vector3 p = T(o)->localPosition();
    p.x = v[0];
    T(o)->setLocalPosition(p);
}
void GetLocalY(Object* o, float* v) { v[0] = T(o)->localPosition().y; }
void SetLocalY(Object* o, const float* v) {
    Vector3 p = T(o)->localPosition();
    p.y = v[0];
    T(o)->setLocalPosition(p);
}
void GetAnchored(Object* o, float* v) { detail::TweenValue<Vector2>::Pack(T(o)->anchoredPosition, v); }
void SetAnchored(Object* o, const float* v) { T(o)->anchoredPosition = detail::TweenValue<Vector2>::Unpack(v); }
void GetAnchoredX(Object* o, float* v) { v[0] = T(o)->anchoredPosition.x; }
// The anchored position is a plain member, so one axis can be assigned in place without reading
// the other back.
void SetAnchoredX(Object* o, const float* v) { T(o)->anchoredPosition.x = v[0]; }
void GetAnchoredY(Object* o, float* v) { v[0] = T(o)->anchoredPosition.y; }
void SetAnchoredY(Object* o, const float* v) { T(o)->anchoredPosition.y = v[0]; }
void GetScale(Object* o, float* v) { detail::TweenValue<Vector3>::Pack(T(o)->localScale, v); }
void SetScale(Object* o, const float* v) { T(o)->localScale = detail::TweenValue<Vector3>::Unpack(v); }
void GetScaleX(Object* o, float* v) { v[0] = T(o)->localScale.x; }
void SetScaleX(Object* o, const float* v) { T(o)->localScale.x = v[0]; }
void GetScaleY(Object* o, float* v) { v[0] = T(o)->localScale.y; }
void SetScaleY(Object* o, const float* v) { T(o)->localScale.y = v[0]; }
void GetEuler(Object* o, float* v) { detail::TweenValue<Vector3>::Pack(T(o)->eulerAngles(), v); }
void SetEuler(Object* o, const float* v) { T(o)->setEulerAngles(detail::TweenValue<Vector3>::Unpack(v)); }
void GetLocalEuler(Object* o, float* v) { detail::TweenValue<Vector3>::Pack(T(o)->localEulerAngles, v); }
void SetLocalEuler(Object* o, const float* v) { T(o)->localEulerAngles = detail::TweenValue<Vector3>::Unpack(v); }
void GetSize(Object* o, float* v) { detail::TweenValue<Vector2>::Pack(T(o)->sizeDelta, v); }
void SetSize(Object* o, const float* v) { T(o)->sizeDelta = detail::TweenValue<Vector2>::Unpack(v); }

// V fixes both the packing and the dimension count: a float end gives one value, a Vector3 three.
// A getter that fills more or fewer floats than V has would still compile.
template <class V>
Tween Make(Transform* t, V end, float duration, detail::PropertyGet get, detail::PropertySet set, bool angles = false) {
    float e[4];
    detail::TweenValue<V>::Pack(end, e);
    return Tween(detail::CreatePropertyTween(t, detail::TweenValue<V>::dims, e, duration, get, set, angles));
}

}  // namespace

Tween DOMove(Transform* t, Vector3 end, float d) { return Make(t, end, d, GetPosition, SetPosition); }
Tween DOMoveX(Transform* t, float end, float d) { return Make(t, end, d, GetPositionX, SetPositionX); }
Tween DOMoveY(Transform* t, float end, float d) { return Make(t, end, d, GetPositionY, SetPositionY); }
Tween DOLocalMove(Transform* t, Vector3 end, float d) { return Make(t, end, d, GetLocal, SetLocal); }
Tween DOLocalMoveX(Transform* t, float end, float d) { return Make(t, end, d, GetLocalX, SetLocalX); }
Tween DOLocalMoveY(Transform* t, float end, float d) { return Make(t, end, d, GetLocalY, SetLocalY); }
Tween DOAnchorPos(Transform* t, Vector2 end, float d) { return Make(t, end, d, GetAnchored, SetAnchored); }
Tween DOAnchorPosX(Transform* t, float end, float d) { return Make(t, end, d, GetAnchoredX, SetAnchoredX); }
Tween DOAnchorPosY(Transform* t, float end, float d) { return Make(t, end, d, GetAnchoredY, SetAnchoredY); }
Tween DOScale(Transform* t, Vector3 end, float d) { return Make(t, end, d, GetScale, SetScale); }
// Uniform scale still tweens three separate values: an end of 2 becomes {2, 2, 2}, and axes that
// start unequal each run from their own start.
Tween DOScale(Transform* t, float end, float d) { return Make(t, Vector3{end, end, end}, d, GetScale, SetScale); }
Tween DOScaleX(Transform* t, float end, float d) { return Make(t, end, d, GetScaleX, SetScaleX); }
Tween DOScaleY(Transform* t, float end, float d) { return Make(t, end, d, GetScaleY, SetScaleY); }
Tween DORotate(Transform* t, Vector3 end, float d, RotateMode mode) {
    // Only Fast sets the angles flag, which asks for the short way round. From 350 to 10 that is
    // +20 degrees; without the flag it is -340.
    return Make(t, end, d, GetEuler, SetEuler, mode == RotateMode::Fast);
}
Tween DOLocalRotate(Transform* t, Vector3 end, float d, RotateMode mode) {
    return Make(t, end, d, GetLocalEuler, SetLocalEuler, mode == RotateMode::Fast);
}
Tween DOSizeDelta(Transform* t, Vector2 end, float d) { return Make(t, end, d, GetSize, SetSize); }

Tween DOPath(Transform* t, const std::vector<Vector3>& points, float d, PathType type, int resolution) {
    return Tween(detail::CreatePathTween(t, points, d, type, resolution, GetPosition, SetPosition));
}
Tween DOLocalPath(Transform* t, const std::vector<Vector3>& points, float d, PathType type, int resolution) {
    // Uses the local pair, so the points are read in the parent's space and the path follows a
    // moving parent.
    return Tween(detail::CreatePathTween(t, points, d, type, resolution, GetLocal, SetLocal));
}

int DOKill(Object* target, bool complete) { return DOTween::Kill(target, complete); }

}  // namespace engine

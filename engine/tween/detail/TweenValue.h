// Tweened values are up to four floats; these pack the value types into
// them, and the creation entry points the public templates call.
#pragma once
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/detail/TweenApi.h"

namespace engine {

class Object;

namespace detail {

template <class T>
struct TweenValue {
    static constexpr int dims = 0;
};
template <>
struct TweenValue<float> {
    static constexpr int dims = 1;
    static void Pack(float v, float* o) { o[0] = v; }
    static float Unpack(const float* v) { return v[0]; }
};
template <>
struct TweenValue<Vector2> {
    static constexpr int dims = 2;
    static void Pack(Vector2 v, float* o) {
        o[0] = v.x;
        o[1] = v.y;
    }
    static Vector2 Unpack(const float* v) { return {v[0], v[1]}; }
};
template <>
struct TweenValue<Vector3> {
    static constexpr int dims = 3;
    static void Pack(Vector3 v, float* o) {
        o[0] = v.x;
        o[1] = v.y;
        o[2] = v.z;
    }
    static Vector3 Unpack(const float* v) { return {v[0], v[1], v[2]}; }
};
template <>
struct TweenValue<Color> {
    static constexpr int dims = 4;
    static void Pack(Color c, float* o) {
        o[0] = c.r;
        o[1] = c.g;
        o[2] = c.b;
        o[3] = c.a;
    }
    static Color Unpack(const float* v) { return {v[0], v[1], v[2], v[3]}; }
};

// Reads or writes the tweened property of a live target.
using PropertyGet = void (*)(Object* target, float* out);
using PropertySet = void (*)(Object* target, const float* value);

// A tween of a property of `target` (which it is linked to). Returns an
// empty id for a null target. `angles` turns on the shortest-way rotation.
TweenId CreatePropertyTween(Object* target, int dims, const float* end, float duration, PropertyGet get,
                            PropertySet set, bool angles = false);
TweenId CreateCustomTween(int dims, const float* end, float duration, std::function<void(float*)> get,
                          std::function<void(const float*)> set);
// `get` and `set` read and write a position (three floats).
TweenId CreatePathTween(Object* target, const std::vector<Vector3>& points, float duration, PathType type,
                        int resolution, PropertyGet get, PropertySet set);
TweenId CreateSequence();

}  // namespace detail
}  // namespace engine

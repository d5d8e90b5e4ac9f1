// A curve through keyframes, used as a custom tween ease and by components
// whose templates carry a curve (a bubble's pulse). Between keys the value
// follows a cubic Hermite spline over the keys' tangents, or straight lines
// when the curve is linear; an infinite tangent holds the left key's value
// (a step). Outside the keys the curve keeps its end values.
#pragma once
#include <initializer_list>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

enum class CurveInterpolation { Hermite, Linear };

class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // sorted by time
    CurveInterpolation interpolation = CurveInterpolation::Hermite;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> k, CurveInterpolation mode = CurveInterpolation::Hermite);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    // Keeps the keys sorted; returns the new key's index.
    int AddKey(float time, float value);
    int length() const { return int(keys.size()); }

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow start and stop.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
};

// JSON form: {"keys": [{"time", "value", "inTangent", "outTangent"}...],
// "interpolation": "Hermite" | "Linear"}, or just the array of keys. Absent
// members keep their defaults.
void to_json(nlohmann::json& j, const AnimationCurve& c);
void from_json(const nlohmann::json& j, AnimationCurve& c);
namespace json {
class JsonReader;
}
// The same form as a template field (a bubble's pulse).
bool ReadJson(const nlohmann::json& j, AnimationCurve& c, json::JsonReader& reader);

}  // namespace engine

/*
 * Evaluates keyframe curves and converts them to and from JSON. Evaluation finds its segment by
 * binary search, so it relies on the keys being in time order: the constructor and from_json sort
 * them, and AddKey inserts at the right place. The key list is public, so code that edits it
 * directly has to keep that order itself.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/json/JsonReader.h"

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> k, CurveInterpolation mode)
    : keys(k), interpolation(mode) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // The negated comparison makes a NaN time return the first value too. Past this test and the
    // next, time lies strictly inside the curve, so the search result has a key on both sides.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float s = (time - a.time) / span;
    if (interpolation == CurveInterpolation::Linear) return a.value + (b.value - a.value) * s;
    // Tested before the polynomial, where an infinite tangent times a zero weight would give NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time, so span scales them to the segment. From (0, 0) to (2,
    // 10) with flat tangents, time 0.5 gives s = 0.25, h01 = 0.15625 and the value 1.5625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int AnimationCurve::AddKey(float time, float value) {
    // A new key goes after existing ones with the same time: adding time 1 to keys at 0, 1 and 2
    // returns index 2.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    it = keys.insert(it, Keyframe{time, value, 0, 0});
    return int(it - keys.begin());
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}}, CurveInterpolation::Hermite);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void to_json(nlohmann::json& j, const AnimationCurve& c) {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : c.keys)
        keys.push_back(
            {{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
    j = {{"keys", keys}, {"interpolation", c.interpolation == CurveInterpolation::Linear ? "Linear" : "Hermite"}};
}

// An object without "keys" leaves the existing keys alone, and a bare array leaves the
// interpolation alone. A member of the wrong type throws after the keys were cleared.
void from_json(const nlohmann::json& j, AnimationCurve& c) {
    const nlohmann::json* keys = &j;
    if (j.is_object()) {
        if (auto m = j.find("interpolation"); m != j.end() && m->is_string())
            c.interpolation =
                m->get<std::string>() == "Linear" ? CurveInterpolation::Linear : CurveInterpolation::Hermite;
        auto k = j.find("keys");
        if (k == j.end()) return;
        keys = &*k;
    }
    if (!keys->is_array()) return;
    c.keys.clear();
    for (const auto& e : *keys) {
        if (!e.is_object()) continue;
        Keyframe k;
        k.time = e.value("time", 0.0f);
        k.value = e.value("value", 0.0f);
        k.inTangent = e.value("inTangent", 0.0f);
        k.outTangent = e.value("outTangent", 0.0f);
        c.keys.push_back(k);
    }
    std::stable_sort(c.keys.begin(), c.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

bool ReadJson(const nlohmann::json& j, AnimationCurve& c, json::JsonReader& reader) {
    if (!j.is_object() && !j.is_array()) return reader.Problem("expected a curve: {\"keys\": [...]} or a list of keys");
    try {
        // Parsed into a temporary so that a throw halfway leaves c unchanged.
        AnimationCurve read;
        from_json(j, read);
        c = std::move(read);
        return true;
    } catch (const nlohmann::json::exception& e) {
        return reader.Problem(std::string("not a curve: ") + e.what());
    }
}

}  // namespace engine

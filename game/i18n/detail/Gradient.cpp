/*
 * Reads colour keys from JSON and blends between them. Evaluate relies on the keys being in time
 * order, which ReadJson ensures by sorting; code that fills them directly must do so itself.
 */
#include "game/i18n/detail/Gradient.h"

#include <algorithm>

#include "engine/MathJson.h"

namespace i18n {

engine::Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return engine::Color::white();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const GradientKey& a = keys[i - 1];
        const GradientKey& b = keys[i];
        if (t <= b.time) {
            // Here t lies beyond a.time, as earlier segments were ruled out. With keys at 0.25 and
            // 0.5, t = 0.375 blends halfway.
            float span = b.time - a.time;
            return span > 0 ? engine::Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

bool ReadJson(const nlohmann::json& j, Gradient& g, engine::json::JsonReader& reader) {
    // Read into a local list first, so a failed read leaves the gradient unchanged.
    std::vector<GradientKey> keys;
    if (j.is_object()) {
        auto it = j.find("keys");
        if (it == j.end()) return reader.Problem("a gradient is an array of colour keys");
        auto scope = reader.Member("keys");
        if (!engine::json::Read(*it, keys, reader)) return false;
    } else if (!engine::json::Read(j, keys, reader)) {
        return false;
    }
    // Stable, so keys with equal times keep their written order and form a hard colour step.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    g.keys = std::move(keys);
    return true;
}

}  // namespace i18n

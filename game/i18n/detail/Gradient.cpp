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
            float span = b.time - a.time;
            return span > 0 ? engine::Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

void from_json(const nlohmann::json& j, Gradient& g) {
    g.keys.clear();
    const nlohmann::json& list = j.is_object() ? j.at("keys") : j;
    if (!list.is_array()) throw nlohmann::json::type_error::create(302, "a gradient is an array of colour keys", &j);
    for (const auto& k : list) {
        GradientKey key;
        key.time = k.value("time", 0.0f);
        key.color = k.at("color").get<engine::Color>();
        g.keys.push_back(key);
    }
    std::stable_sort(g.keys.begin(), g.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

}  // namespace i18n

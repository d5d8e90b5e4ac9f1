// A colour gradient over [0, 1] as the designer sets it on an element:
// colour keys at times, blended linearly between neighbours and held
// beyond the first and last key. No keys: white.
//   "colorRange": [{"time": 0, "color": "#FF4040"}, {"time": 1, "color": "#40A0FF"}]
// (or the same array under "keys").
#pragma once
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "engine/MathJson.h"
#include "engine/json/JsonMapping.h"

namespace i18n {

struct GradientKey {
    float time = 0;
    engine::Color color;
    ENGINE_JSON_FIELDS(GradientKey, time, color)
};

struct Gradient {
    std::vector<GradientKey> keys;  // in time order

    engine::Color Evaluate(float t) const;
};

bool ReadJson(const nlohmann::json& j, Gradient& g, engine::json::JsonReader& reader);

}  // namespace i18n

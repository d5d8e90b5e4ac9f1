// A colour gradient over [0, 1] as the designer sets it on an element:
// colour keys at times, blended linearly between neighbours and held
// beyond the first and last key. No keys: white.
//   "colorRange": [{"time": 0, "color": "#FF4040"}, {"time": 1, "color": "#40A0FF"}]
// (or the same array under "keys").
#pragma once
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace i18n {

struct GradientKey {
    float time = 0;
    engine::Color color;
};

struct Gradient {
    std::vector<GradientKey> keys;  // in time order

    engine::Color Evaluate(float t) const;
};

void from_json(const nlohmann::json& j, Gradient& g);

}  // namespace i18n

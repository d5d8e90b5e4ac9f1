// JSON forms of the scene value types: vectors as [x, y(, z)] or {"x":..},
// colours as [r, g, b(, a)] in 0..1 or "#RRGGBB" / "#RRGGBBAA".
#pragma once
#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine {

void to_json(nlohmann::json& j, const Vector2& v);
void from_json(const nlohmann::json& j, Vector2& v);
void to_json(nlohmann::json& j, const Vector3& v);
void from_json(const nlohmann::json& j, Vector3& v);
void to_json(nlohmann::json& j, const Color& c);
void from_json(const nlohmann::json& j, Color& c);

// "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool ParseHtmlColor(const std::string& text, Color& out);

}  // namespace engine

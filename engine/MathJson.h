// JSON forms of the scene value types: vectors as [x, y(, z)] or {"x":..},
// colours as [r, g, b(, a)] in 0..1 or "#RRGGBB" / "#RRGGBBAA".
#pragma once
#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "engine/json/JsonReader.h"

namespace engine {

// The checked forms the record mapping (engine/json) and templates use:
// components must be numbers, an array at most as long as the vector;
// absent components are 0 (vectors) or 1 (colours). On a problem the value
// is left as it was.
bool ReadJson(const nlohmann::json& j, Vector2& v, json::JsonReader& reader);
bool ReadJson(const nlohmann::json& j, Vector3& v, json::JsonReader& reader);
bool ReadJson(const nlohmann::json& j, Color& c, json::JsonReader& reader);

void to_json(nlohmann::json& j, const Vector2& v);
void from_json(const nlohmann::json& j, Vector2& v);
void to_json(nlohmann::json& j, const Vector3& v);
void from_json(const nlohmann::json& j, Vector3& v);
void to_json(nlohmann::json& j, const Color& c);
void from_json(const nlohmann::json& j, Color& c);

// "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool ParseHtmlColor(const std::string& text, Color& out);

}  // namespace engine

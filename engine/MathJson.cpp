/*
 * Converts vectors and colours to and from JSON along two separate paths. The to_json and
 * from_json pair plugs into nlohmann's own conversions and throws type_error on bad input, while
 * the ReadJson overloads report to a JsonReader and return false. Both paths read arrays by
 * position and objects by key, and both hand colour strings to ParseHtmlColor. Writing produces
 * the array form, with alpha included for colours.
 */
#include "engine/MathJson.h"

#include <cctype>
#include <stdexcept>

#include "engine/json/JsonMapping.h"

namespace engine {

namespace {

// Overwrites only the components present in j, so the caller fills out with its defaults first. A
// failure can leave out half written, which is why the ReadJson overloads pass a local array and
// copy it to the value only on success. Object keys outside the list are ignored.
template <std::size_t N>
bool ReadComponents(const nlohmann::json& j, float (&out)[N], const char* const (&keys)[N], json::JsonReader& reader) {
    bool ok = true;
    if (j.is_array()) {
        if (j.size() > N) return reader.Problem(Concat("expected at most ", N, " numbers, got ", j.size()));
        for (std::size_t i = 0; i < j.size(); ++i) {
            auto scope = reader.Index(i);
            // Read stands before ok so that && cannot skip it: after one bad component the rest
            // are still read.
            ok = json::Read(j[i], out[i], reader) && ok;
        }
        return ok;
    }
    if (j.is_object()) {
        for (std::size_t i = 0; i < N; ++i)
            if (auto it = j.find(keys[i]); it != j.end()) {
                auto scope = reader.Member(keys[i]);
                ok = json::Read(*it, out[i], reader) && ok;
            }
        return ok;
    }
    return reader.WrongType("array or object", j);
}

// Extra array elements are ignored here, unlike in ReadComponents: [1, 2, 3] read as a Vector2
// gives (1, 2).
float Component(const nlohmann::json& j, size_t i, const char* key, float fallback) {
    if (j.is_array()) return i < j.size() ? j.at(i).get<float>() : fallback;
    if (j.is_object()) return j.contains(key) ? j.at(key).get<float>() : fallback;
    throw nlohmann::json::type_error::create(302, "expected an array or object for a vector", &j);
}
}  // namespace

void to_json(nlohmann::json& j, const Vector2& v) { j = nlohmann::json::array({v.x, v.y}); }
void from_json(const nlohmann::json& j, Vector2& v) { v = {Component(j, 0, "x", 0), Component(j, 1, "y", 0)}; }
void to_json(nlohmann::json& j, const Vector3& v) { j = nlohmann::json::array({v.x, v.y, v.z}); }
void from_json(const nlohmann::json& j, Vector3& v) {
    v = {Component(j, 0, "x", 0), Component(j, 1, "y", 0), Component(j, 2, "z", 0)};
}
void to_json(nlohmann::json& j, const Color& c) { j = nlohmann::json::array({c.r, c.g, c.b, c.a}); }
void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        if (!ParseHtmlColor(j.get<std::string>(), c))
            throw nlohmann::json::type_error::create(302, "malformed colour " + j.get<std::string>(), &j);
        return;
    }
    c = {Component(j, 0, "r", 1), Component(j, 1, "g", 1), Component(j, 2, "b", 1), Component(j, 3, "a", 1)};
}

bool ReadJson(const nlohmann::json& j, Vector2& v, json::JsonReader& reader) {
    static const char* const keys[] = {"x", "y"};
    float c[2] = {0, 0};
    if (!ReadComponents(j, c, keys, reader)) return false;
    v = {c[0], c[1]};
    return true;
}

bool ReadJson(const nlohmann::json& j, Vector3& v, json::JsonReader& reader) {
    static const char* const keys[] = {"x", "y", "z"};
    float c[3] = {0, 0, 0};
    if (!ReadComponents(j, c, keys, reader)) return false;
    v = {c[0], c[1], c[2]};
    return true;
}

bool ReadJson(const nlohmann::json& j, Color& out, json::JsonReader& reader) {
    if (j.is_string()) {
        if (!ParseHtmlColor(j.get_ref<const std::string&>(), out))
            return reader.Problem(Concat("malformed colour \"", j.get_ref<const std::string&>(), "\""));
        return true;
    }
    static const char* const keys[] = {"r", "g", "b", "a"};
    float c[4] = {1, 1, 1, 1};
    if (!ReadComponents(j, c, keys, reader)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Gathers two hex digits per channel and writes out only once all have parsed, so a failure leaves
// it unchanged. "#FF8000" gives 255, 128, 0 and the preset alpha 255, hence about (1, 0.502, 0,
// 1).
bool ParseHtmlColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            // The cast matters because tolower is undefined for negative char values.
            char ch = char(std::tolower(static_cast<unsigned char>(text[1 + i * 2 + size_t(k)])));
            int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
            if (d < 0) return false;
            byte = byte * 16 + unsigned(d);
        }
        v[i] = byte;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

}  // namespace engine

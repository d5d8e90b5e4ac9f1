// JSON form of the UI enumerations: the value name ("MiddleCenter") or its
// number. An unknown name or number is a data error that the template
// loader reports with the resource and field, instead of silently picking
// a value (ReadJson for the record mapping; from_json throws).
#pragma once
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Text.h"
#include "engine/json/JsonReader.h"

// Defines the three JSON functions of one enumeration. Expand it in the namespace of E, since
// nlohmann finds from_json and to_json by argument-dependent lookup. The braced list of {value,
// "name"} pairs is variadic because its commas would otherwise split it into separate macro
// arguments. Names match exactly, including case. ReadJson accepts an integer only if the list has
// that value and leaves e unchanged on a problem; from_json casts an integer without consulting
// the list. to_json writes the first name listed for a value, so put the preferred name first when
// two share one; a value with no name is written as its number.
#define ENGINE_UI_ENUM_JSON(E, ...)                                            \
    inline void from_json(const nlohmann::json& j, E& e) {                     \
        static const std::pair<E, const char*> names[] = __VA_ARGS__;          \
        if (j.is_number_integer()) {                                           \
            e = E(j.get<int>());                                               \
            return;                                                            \
        }                                                                      \
        std::string s = j.get<std::string>();                                  \
        for (const auto& n : names)                                            \
            if (s == n.second) {                                               \
                e = n.first;                                                   \
                return;                                                        \
            }                                                                  \
        throw std::runtime_error("unknown " #E " \"" + s + "\"");              \
    }                                                                          \
    inline bool ReadJson(const nlohmann::json& j, E& e, ::engine::json::JsonReader& reader) { \
        static const std::pair<E, const char*> names[] = __VA_ARGS__;          \
        if (j.is_string()) {                                                   \
            const std::string& s = j.get_ref<const std::string&>();            \
            for (const auto& n : names)                                        \
                if (s == n.second) {                                           \
                    e = n.first;                                               \
                    return true;                                               \
                }                                                              \
            return reader.Problem("unknown " #E " \"" + s + "\"");              \
        }                                                                      \
        if (j.is_number_integer()) {                                           \
            for (const auto& n : names)                                        \
                if (j == static_cast<long long>(n.first)) {                    \
                    e = n.first;                                               \
                    return true;                                               \
                }                                                              \
            return reader.Problem(::engine::Concat("no " #E " numbered ", j.dump())); \
        }                                                                      \
        return reader.WrongType("name of a " #E, j);                           \
    }                                                                          \
    inline void to_json(nlohmann::json& j, const E& e) {                       \
        static const std::pair<E, const char*> names[] = __VA_ARGS__;          \
        for (const auto& n : names)                                            \
            if (n.first == e) {                                                \
                j = n.second;                                                  \
                return;                                                        \
            }                                                                  \
        j = int(e);                                                            \
    }

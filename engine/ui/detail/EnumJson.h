// JSON form of the UI enumerations: the value name ("MiddleCenter") or its
// number. An unknown name throws, so the template loader reports the
// resource and field instead of silently picking the first value.
#pragma once
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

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
    inline void to_json(nlohmann::json& j, const E& e) {                       \
        static const std::pair<E, const char*> names[] = __VA_ARGS__;          \
        for (const auto& n : names)                                            \
            if (n.first == e) {                                                \
                j = n.second;                                                  \
                return;                                                        \
            }                                                                  \
        j = int(e);                                                            \
    }

// Small text helpers: value-to-string the way the game prints numbers,
// "{0}" placeholder formatting and concatenation (g++ 12 has no <format>).
#pragma once
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Floats print in the shortest form that reads back as the same value ("0.5", "3").
std::string FloatToString(double value);

template <class T>
std::string ToString(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<T>) {
        return FloatToString(v);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(v);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else {
        std::ostringstream os;
        os << v;
        return os.str();
    }
}

template <class... A>
std::string Concat(const A&... parts) {
    std::string out;
    ((out += ToString(parts)), ...);
    return out;
}

std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args);

// Format("{0} of {1}", a, b): indexed placeholders as the system's log lines use.
template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    return FormatArgs(pattern, std::vector<std::string>{ToString(args)...});
}

}  // namespace engine

// Type traits and the integer rule behind JsonMapping.h.
#pragma once
#include <cmath>
#include <concepts>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Text.h"
#include "engine/json/JsonReader.h"

namespace engine::json::detail {

template <class T> struct VectorTraits : std::false_type {};
// Matches a vector with any allocator. Other types fall back to the primary template, which is
// false and has no Element.
template <class T, class A> struct VectorTraits<std::vector<T, A>> : std::true_type { using Element = T; };

template <class T> struct OptionalTraits : std::false_type {};
template <class T> struct OptionalTraits<std::optional<T>> : std::true_type { using Element = T; };

template <class T> struct StringMapTraits : std::false_type {};
// Only maps keyed by std::string match, since JSON object keys are strings.
template <class T, class C, class A>
struct StringMapTraits<std::map<std::string, T, C, A>> : std::true_type { using Element = T; };

// signed char and unsigned char are not listed, so std::int8_t and std::uint8_t still count as
// integers.
template <class T>
concept Character = std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
                    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool> && !Character<T>;

// Unqualified on purpose: found by argument-dependent lookup beside T.
template <class T>
concept HasReadHook = requires(const nlohmann::json& j, T& out, JsonReader& reader) {
    { ReadJson(j, out, reader) } -> std::convertible_to<bool>;
};
template <class T>
concept HasWriteHook = requires(nlohmann::ordered_json& j, const T& value) { WriteJson(j, value); };

// Depends on T, so an assertion on it fires only when the enclosing template is instantiated.
template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
void NoRule() {
    // A derived type inherits EngineJsonSelf from its record base, which tells a forgotten list
    // from a type with no mapping at all.
    if constexpr (requires { typename T::EngineJsonSelf; }) {
        static_assert(kAlwaysFalse<T>, "this type derives from a record but lists no fields of its own: "
                                       "give it ENGINE_JSON_FIELDS_DERIVED");
    } else {
        static_assert(kAlwaysFalse<T>, "no JSON rule for this type: list its fields with ENGINE_JSON_FIELDS, "
                                       "or give it ReadJson/WriteJson functions");
    }
}

// Non-template parts, in JsonMapping.cpp.
bool ParseText(std::string_view text, nlohmann::json& out, std::string_view name);
std::string DumpCompact(const nlohmann::ordered_json& j);
double ShortestFloat(float value);
// Logs a number that an integer field of range [min, max] cannot take.
bool IntegerProblem(const nlohmann::json& j, const std::string& min, const std::string& max, JsonReader& reader);

template <class T>
bool ReadInteger(const nlohmann::json& j, T& out, JsonReader& reader) {
    // The unsigned test must come first: the library also hands out a signed pointer for unsigned
    // values, and 18446744073709551615 would then read as -1.
    if (const auto* u = j.get_ptr<const nlohmann::json::number_unsigned_t*>()) {
        if (std::in_range<T>(*u)) {
            out = static_cast<T>(*u);
            return true;
        }
    } else if (const auto* i = j.get_ptr<const nlohmann::json::number_integer_t*>()) {
        if (std::in_range<T>(*i)) {
            out = static_cast<T>(*i);
            return true;
        }
    } else if (const auto* d = j.get_ptr<const nlohmann::json::number_float_t*>()) {
        // Bounds are powers of two, exact in a double; the cast is then defined.
        const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
        // For std::int8_t, digits is 7, so the range is -128 up to but excluding 128. An exclusive
        // upper bound is needed because the largest 64-bit integers have no exact double.
        const double low = std::is_signed_v<T> ? -limit : 0.0;
        // A fraction or NaN fails the trunc comparison; infinity passes it but fails the bounds.
        if (std::trunc(*d) == *d && *d >= low && *d < limit) {
            out = static_cast<T>(*d);
            return true;
        }
    } else {
        return reader.WrongType("integer", j);
    }
    // Reached by numbers that are out of range or fractional, with out unchanged. The limits go as
    // text, so the helper need not be a template.
    return IntegerProblem(j, ToString(std::numeric_limits<T>::min()), ToString(std::numeric_limits<T>::max()),
                          reader);
}

}  // namespace engine::json::detail

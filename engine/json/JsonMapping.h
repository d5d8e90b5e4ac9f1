// Maps JSON objects onto plain records, the way every configuration file and
// server message is read and written.
//
//   struct CGBase { int64_t userID = 0; ENGINE_JSON_FIELDS(CGBase, userID) };
//   struct CGLogin : CGBase {
//       std::string device = "android";
//       ENGINE_JSON_FIELDS_DERIVED(CGLogin, CGBase, device)
//   };
//   CGLogin login;
//   engine::json::Parse(text, login);               // false on malformed text
//   std::string body = engine::json::Serialize(login); // {"userID":0,"device":"android"}
//
// Reading (FromJson, Parse):
// - a member fills the field of the same name; absent members, and members
//   that are null, leave the field as it is (constructor defaults on a fresh
//   record); unknown members are ignored;
// - a member of the wrong type leaves the field as it is and logs one
//   warning naming the field path; nothing throws;
// - integers: out of the field's range, or a fraction, is a wrong value; an
//   integral float (3.0) is accepted; floats take any number in range;
//   enums read as integers of their underlying type;
// - std::vector and std::map<std::string, T> are replaced, not merged; an
//   element or map value of the wrong type (null included) is skipped with a
//   warning, so one bad entry does not cost the whole list;
// - std::optional: null empties it, absent keeps it.
// Writing (ToJson, Serialize): every field in declaration order, base class
// fields first; optional without value as null; floats as their shortest
// decimal form (0.1f is written 0.1, not 0.10000000149011612).
//
// A type that needs its own rule gets two free functions beside it (found
// by argument-dependent lookup; they take precedence over the rules above):
//   bool ReadJson(const nlohmann::json& j, T& out, engine::json::JsonReader& reader);
//   void WriteJson(nlohmann::ordered_json& j, const T& value);
// ReadJson returns whether it stored a value; on a problem it calls
// reader.WrongType / reader.Problem and returns false. It may use
// engine::json::Read / ReadMember for the parts it holds.
#pragma once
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
#include "engine/json/detail/ForEach.h"
#include "engine/json/detail/JsonMappingDetail.h"

// Lists a record's fields, once, inside its definition, in declaration
// order. Field names in JSON are the C++ names exactly.
#define ENGINE_JSON_FIELDS(Type, ...)                                                  \
    ENGINE_JSON_DETAIL_RECORD_HEADER(Type)                                             \
    template <class Self, class Visitor>                                               \
    static void engineJsonVisit(Self& self, Visitor& visit) {                          \
        ENGINE_JSON_DETAIL_FOR_EACH(ENGINE_JSON_DETAIL_VISIT_FIELD, __VA_ARGS__)       \
    }

// The same for a record whose base class is a record: the base's fields come
// first, then these. The field list may be empty.
#define ENGINE_JSON_FIELDS_DERIVED(Type, Base, ...)                                    \
    ENGINE_JSON_DETAIL_RECORD_HEADER(Type)                                             \
    template <class Self, class Visitor>                                               \
    static void engineJsonVisit(Self& self, Visitor& visit) {                          \
        static_assert(std::is_base_of_v<Base, Type>, #Base " is not a base of " #Type);  \
        ::engine::json::Access::VisitBase<Base>(self, visit);                          \
        ENGINE_JSON_DETAIL_FOR_EACH(ENGINE_JSON_DETAIL_VISIT_FIELD, __VA_ARGS__)       \
    }

#define ENGINE_JSON_DETAIL_RECORD_HEADER(Type)                                         \
    friend struct ::engine::json::Access;                                              \
    using EngineJsonSelf = Type;                                                       \
    static constexpr std::string_view engineJsonName = #Type;

#define ENGINE_JSON_DETAIL_VISIT_FIELD(field) visit(std::string_view(#field), self.field);

namespace engine::json {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Reaches the members the macros declare, whatever access section they sit in.
struct Access {
    // A record lists its own fields: a class derived from a record without
    // its own list would silently lose its fields, so it does not count.
    template <class T>
    static constexpr bool isRecord = [] {
        if constexpr (requires { typename T::EngineJsonSelf; }) {
            return std::is_same_v<typename T::EngineJsonSelf, T>;
        } else {
            return false;
        }
    }();

    template <class T>
    static constexpr std::string_view Name() { return T::engineJsonName; }

    template <class T, class Visitor>
    static void Visit(T& record, Visitor& visit) {
        std::remove_const_t<T>::engineJsonVisit(record, visit);
    }

    template <class Base, class Self, class Visitor>
    static void VisitBase(Self& self, Visitor& visit) {
        static_assert(isRecord<Base>, "the base class lists no fields: give it ENGINE_JSON_FIELDS");
        using BaseRef = std::conditional_t<std::is_const_v<Self>, const Base&, Base&>;
        Base::engineJsonVisit(static_cast<BaseRef>(self), visit);
    }
};

// A type with ENGINE_JSON_FIELDS or ENGINE_JSON_FIELDS_DERIVED of its own.
template <class T>
concept Record = Access::isRecord<T>;

namespace detail {

template <class T>
constexpr std::string_view RootName() {
    if constexpr (Record<T>) return Access::Name<T>();
    else return "value";
}

}  // namespace detail

template <class T>
void ReadMember(const Json& object, std::string_view name, T& out, JsonReader& reader);

// Reads `j` into `out` by the rules above; true when a value was stored.
template <class T>
bool Read(const Json& j, T& out, JsonReader& reader) {
    if constexpr (detail::HasReadHook<T>) {
        // A hook that lets a library error escape still only costs its field.
        try {
            return ReadJson(j, out, reader);
        } catch (const Json::exception& e) {
            return reader.Problem(e.what());
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return reader.WrongType("boolean", j);
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!Read(j, raw, reader)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (detail::Integer<T>) {
        return detail::ReadInteger(j, out, reader);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return reader.WrongType("number", j);
        const double d = j.get<double>();
        const T value = static_cast<T>(d);  // IEEE: rounds, never undefined
        if (std::isinf(value) && !std::isinf(d)) {
            return reader.Problem(Concat("expected number in float range, got ", j.dump()));
        }
        out = value;
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return reader.WrongType("string", j);
        out = j.get_ref<const std::string&>();
        return true;
    } else if constexpr (detail::OptionalTraits<T>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        typename detail::OptionalTraits<T>::Element value{};
        if (!Read(j, value, reader)) return false;
        out = std::move(value);
        return true;
    } else if constexpr (detail::VectorTraits<T>::value) {
        if (!j.is_array()) return reader.WrongType("array", j);
        T result;
        result.reserve(j.size());
        std::size_t index = 0;
        for (const Json& element : j) {
            auto scope = reader.Index(index++);
            typename detail::VectorTraits<T>::Element value{};
            if (Read(element, value, reader)) result.push_back(std::move(value));
        }
        out = std::move(result);
        return true;
    } else if constexpr (detail::StringMapTraits<T>::value) {
        if (!j.is_object()) return reader.WrongType("object", j);
        T result;
        for (const auto& [key, element] : j.items()) {
            auto scope = reader.Key(key);
            typename detail::StringMapTraits<T>::Element value{};
            if (Read(element, value, reader)) result.emplace(key, std::move(value));
        }
        out = std::move(result);
        return true;
    } else if constexpr (Record<T>) {
        if (!j.is_object()) return reader.WrongType("object", j);
        auto visit = [&](std::string_view name, auto& field) { ReadMember(j, name, field, reader); };
        Access::Visit(out, visit);
        return true;
    } else {
        detail::NoRule<T>();
    }
}

// Reads member `name` of `object` into `out` when present and not null.
template <class T>
void ReadMember(const Json& object, std::string_view name, T& out, JsonReader& reader) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    if (it->is_null() && !detail::OptionalTraits<T>::value) return;
    auto scope = reader.Member(name);
    Read(*it, out, reader);
}

// Writes `value` into `j` (replacing it).
template <class T>
void Write(OrderedJson& j, const T& value) {
    if constexpr (detail::HasWriteHook<T>) {
        WriteJson(j, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        j = value;
    } else if constexpr (std::is_enum_v<T>) {
        Write(j, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (detail::Integer<T>) {
        if constexpr (std::is_signed_v<T>) j = static_cast<std::int64_t>(value);
        else j = static_cast<std::uint64_t>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        j = detail::ShortestFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        j = static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        j = value;
    } else if constexpr (detail::OptionalTraits<T>::value) {
        if (value) Write(j, *value);
        else j = nullptr;
    } else if constexpr (detail::VectorTraits<T>::value) {
        j = OrderedJson::array();
        for (const auto& element : value) Write(j.emplace_back(), element);
    } else if constexpr (detail::StringMapTraits<T>::value) {
        j = OrderedJson::object();
        for (const auto& [key, element] : value) Write(j[key], element);
    } else if constexpr (Record<T>) {
        j = OrderedJson::object();
        auto visit = [&](std::string_view name, const auto& field) { Write(j[std::string(name)], field); };
        Access::Visit(value, visit);
    } else {
        detail::NoRule<T>();
    }
}

// Fills `out` from `j`. False (with a warning) when `j` as a whole has the
// wrong type, e.g. an array for a record; problems inside it only cost the
// fields concerned. `name` starts the logged paths; it defaults to the
// record's type name. An ordered_json argument works too (it is copied).
template <class T>
bool FromJson(const Json& j, T& out, std::string_view name = {}) {
    JsonReader reader(name.empty() ? detail::RootName<T>() : name);
    return Read(j, out, reader);
}

// Parses `text` and fills `out`. Malformed text is logged as an error and
// leaves `out` untouched; the result is false then and in FromJson's case.
template <class T>
bool Parse(std::string_view text, T& out, std::string_view name = {}) {
    if (name.empty()) name = detail::RootName<T>();
    Json j;
    if (!detail::ParseText(text, j, name)) return false;
    return FromJson(j, out, name);
}

template <class T>
OrderedJson ToJson(const T& value) {
    OrderedJson j;
    Write(j, value);
    return j;
}

// Compact text ({"a":1,"b":"x"}): what the servers expect as a body.
// Invalid UTF-8 in a string is written as U+FFFD rather than throwing.
template <class T>
std::string Serialize(const T& value) {
    return detail::DumpCompact(ToJson(value));
}

}  // namespace engine::json

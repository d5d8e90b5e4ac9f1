// The strict reading of a reply body: JSON members onto the fields of the
// same names (unknown ones ignored, absent or null ones left alone), and
// any member of the wrong type or beyond its field's range refuses the
// whole reply rather than leaving a field quietly at its default. A reply
// class that must tell an absent member from a zero one reads the body
// once more in its AfterRead(json).
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"

namespace vesk::detail {

template <class T>
std::unique_ptr<GCBase> ParseReply(std::string_view text, std::string& error) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return nullptr;
    }
    if (!j.is_object()) {
        error = std::string("expected a JSON object, got ") + j.type_name();
        return nullptr;
    }
    auto reply = std::make_unique<T>();
    engine::json::JsonReader reader(T::kFullName);
    engine::json::Read(j, *reply, reader);
    if (reader.ProblemCount() > 0) {
        error = reader.FirstProblem();
        return nullptr;
    }
    if constexpr (requires(T& r) { r.AfterRead(j); }) reply->AfterRead(j);
    return reply;
}

}  // namespace vesk::detail

// Whether a reply body carries a member (and not as null).
#pragma once
#include <nlohmann/json.hpp>

namespace vesk::detail {

inline bool Present(const nlohmann::json& body, const char* member) {
    auto it = body.find(member);
    return it != body.end() && !it->is_null();
}

}  // namespace vesk::detail

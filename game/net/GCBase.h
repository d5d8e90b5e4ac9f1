// Base of every reply from the game server. A reply is parsed from the body
// into the class its request names (ReplyRegistry) and handed to the one
// callback registered for it.
#pragma once
#include <string_view>

namespace vesk {

class GCBase {
public:
    virtual ~GCBase() = default;
};

}  // namespace vesk

// What every reply class declares: its full name (namespaces dotted), the
// key its request's receive key is matched against.
#define VESK_REPLY(fullName) \
public:                      \
    static constexpr std::string_view kFullName = fullName;

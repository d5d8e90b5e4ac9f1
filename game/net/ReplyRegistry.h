// From a receive key to the reply class that parses it: the class whose
// full name (namespaces dotted) equals the key, else the first registered
// class whose short name does. Every reply class of the catalogue is listed
// once, in ReplyRegistry.cpp.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "game/net/GCBase.h"

namespace vesk {

struct ReplyClass {
    std::string_view fullName;
    // The body parsed into a new reply; null with `error` set when the text
    // is not JSON, not an object, or a member has the wrong type or is out
    // of its field's range.
    std::unique_ptr<GCBase> (*parse)(std::string_view text, std::string& error);

    std::string_view ShortName() const;
};

class ReplyRegistry {
public:
    // Null when no class matches.
    static const ReplyClass* GetClassByName(std::string_view name);
    // Every reply class of the catalogue.
    static std::span<const ReplyClass> All();
};

}  // namespace vesk

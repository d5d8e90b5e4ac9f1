// The host classes that exist in this process, by Java class name. The
// desktop host fills it at start; a name that is not here is a class the
// host lacks (ClassNotFoundException at the call site).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/host/HostClass.h"

namespace engine::host {

class HostRegistry {
public:
    // Adds or replaces the class of that name.
    static void Register(HostClass cls);
    static void Unregister(const std::string& name);
    // Drops one method (all overloads) from a registered class; tests use
    // it to stand for a host built without that method.
    static void RemoveMember(const std::string& className, const std::string& member);
    static void Clear();
    // Null when the host has no such class. The class stays valid for the
    // caller even if it is replaced meanwhile.
    static std::shared_ptr<const HostClass> Find(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace engine::host

/*
 * Searches and prunes a flat member list in which overloads share a name and differ in kind,
 * parameter types or result type.
 */
#include "engine/host/HostClass.h"

#include <algorithm>

namespace engine::host {

// The pointer refers into members_, so adding or removing members can invalidate it.
const HostClass::Member* HostClass::Find(const std::string& name, Kind kind, const std::vector<JavaType>& params,
                                         JavaType result) const {
    for (auto& m : members_)
        if (m.kind == kind && m.name == name && m.params == params && m.result == result) return &m;
    return nullptr;
}

void HostClass::Remove(const std::string& name) {
    std::erase_if(members_, [&](const Member& m) { return m.name == name; });
}

}  // namespace engine::host

#include "game/frame/uiframework/WindowRegistry.h"

#include <cassert>
#include <vector>

namespace vesk::uiframework {

namespace {
// Filled by static registration, before main: built on first use.
std::vector<WindowRegistry::Entry>& Entries() {
    static auto* entries = new std::vector<WindowRegistry::Entry>();
    return *entries;
}
}  // namespace

bool WindowRegistry::AddEntry(const char* name, const std::type_info& type, Factory make) {
    auto& entries = Entries();
    for (const Entry& e : entries) {
        // Two classes under one name would open each other's views.
        assert(e.name != name && "two window classes registered under one name");
        if (e.type == type || e.name == name) return false;
    }
    entries.push_back({name, std::type_index(type), &type, make});
    return true;
}

const WindowRegistry::Entry* WindowRegistry::Find(std::type_index type) {
    for (const Entry& e : Entries())
        if (e.type == type) return &e;
    return nullptr;
}

const WindowRegistry::Entry* WindowRegistry::Find(const std::string& name) {
    for (const Entry& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace vesk::uiframework

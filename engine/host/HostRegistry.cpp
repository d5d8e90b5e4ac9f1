/*
 * Keeps one process-wide map from class name to a shared, constant HostClass, with a single mutex
 * held through each lookup or change. Changes put a new pointer in the map or drop the old one,
 * and never alter a published class, so what a caller got from Find stays usable after a Register,
 * RemoveMember or Clear.
 */
#include "engine/host/HostRegistry.h"

#include <map>
#include <mutex>

namespace engine::host {

namespace {
struct State {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const HostClass>> classes;
};
State& S() {
    // Never freed, so code that runs during static initialisation or at exit can still reach it.
    static State* s = new State();
    return *s;
}
}  // namespace

void HostRegistry::Register(HostClass cls) {
    // Copied out first, because cls is moved from on the next line.
    std::string name = cls.name();
    auto p = std::make_shared<const HostClass>(std::move(cls));
    std::lock_guard lock(S().mutex);
    S().classes[name] = std::move(p);
}

void HostRegistry::Unregister(const std::string& name) {
    std::lock_guard lock(S().mutex);
    S().classes.erase(name);
}

void HostRegistry::RemoveMember(const std::string& className, const std::string& member) {
    std::lock_guard lock(S().mutex);
    auto it = S().classes.find(className);
    if (it == S().classes.end()) return;
    // Copy on write: callers holding the old class keep a consistent one.
    auto copy = std::make_shared<HostClass>(*it->second);
    copy->Remove(member);
    it->second = std::move(copy);
}

void HostRegistry::Clear() {
    std::lock_guard lock(S().mutex);
    S().classes.clear();
}

std::shared_ptr<const HostClass> HostRegistry::Find(const std::string& name) {
    std::lock_guard lock(S().mutex);
    auto it = S().classes.find(name);
    return it == S().classes.end() ? nullptr : it->second;
}

std::vector<std::string> HostRegistry::Names() {
    std::lock_guard lock(S().mutex);
    std::vector<std::string> out;
    for (auto& [name, cls] : S().classes) out.push_back(name);
    return out;
}

}  // namespace engine::host

#include "engine/host/MessageRegistry.h"

#include <map>
#include <vector>

namespace engine::host {

namespace {
struct Entry {
    const std::type_info* type;
    MessageRegistry::Handler handler;
};
std::map<std::string, std::vector<Entry>>& Handlers() {
    static auto* m = new std::map<std::string, std::vector<Entry>>();
    return *m;
}
}  // namespace

void MessageRegistry::AddHandler(const char* method, const std::type_info& type, Handler handler) {
    Handlers()[method].push_back(Entry{&type, std::move(handler)});
}

bool MessageRegistry::Has(const std::string& method) { return Handlers().count(method) > 0; }

std::vector<std::string> MessageRegistry::Methods() {
    std::vector<std::string> names;
    for (const auto& [name, entries] : Handlers()) names.push_back(name);
    return names;
}

int MessageRegistry::Send(GameObject* target, const std::string& method, const std::string& arg) {
    if (!target) return 0;
    auto it = Handlers().find(method);
    if (it == Handlers().end()) return 0;
    // A receiver may add or destroy components: walk a snapshot of weak
    // references, never the live list.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target->components()) receivers.emplace_back(c.get());
    int count = 0;
    for (auto& ref : receivers) {
        Component* c = ref.get();
        if (!c || c->destroying()) continue;
        // One call per component; when a base and a derived type both
        // registered the method, the component's own type wins.
        const Entry* pick = nullptr;
        for (auto& e : it->second)
            if (*e.type == typeid(*c)) pick = &e;
        bool called = pick && pick->handler(c, arg);
        for (auto& e : it->second) {
            if (called) break;
            called = e.handler(c, arg);
        }
        count += called ? 1 : 0;
    }
    return count;
}

}  // namespace engine::host

/*
 * Keeps the process-wide table of component types and the helpers used while a template or scene
 * is built. AddType stores a type as registered; Find joins the base's fields to it on first
 * lookup and caches the result, so a derived type may register before its base. Create goes
 * through Find, and NameOf leads from a C++ type back to its name.
 */
#include "engine/ComponentRegistry.h"

#include <cxxabi.h>

#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {
struct Entry {
    ComponentRegistry::Type type;
    std::string baseName;
};
struct Registry {
    std::map<std::string, Entry> byName;
    std::unordered_map<std::type_index, std::string> names;
    std::unordered_map<std::type_index, std::string> demangled;
    std::map<std::string, ComponentRegistry::Type> resolved;  // with base fields
};
// Built on first use, because registrations run as static initialisers in other files, in no set
// order between them.
Registry& R() {
    static Registry* r = new Registry();
    return *r;
}
}  // namespace

void BuildContext::RunDeferred() {
    // Deferred steps may add more (nested templates); run until none is left.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out first: f may call Defer, which can reallocate the vector while f is still
        // running.
        auto f = std::move(deferred_[i]);
        f();
    }
    deferred_.clear();
}

void BuildContext::Warn(const std::string& field, const std::string& message) const {
    Log::Warning(resource + ": " + node + "." + field + ": " + message);
}

const std::string& BuildContext::Where() {
    // Rebuilt only after a change, so reading many fields of one component builds the string once.
    if (where_.empty() || whereResource_ != resource || whereNode_ != node) {
        whereResource_ = resource;
        whereNode_ = node;
        where_ = resource + ": " + node;
    }
    return where_;
}

void detail::FieldIO<TemplatePtr>::Read(TemplatePtr& field, const nlohmann::json& j, BuildContext& ctx,
                                        const std::string& name) {
    if (j.is_null()) return;
    if (!j.is_string()) {
        ctx.Warn(name, "a template is a resource path string");
        return;
    }
    field = Resources::LoadTemplate(j.get<std::string>());
}

void ComponentRegistry::AddType(Type t, const char* baseName) {
    Registry& r = R();
    r.names[std::type_index(*t.type)] = t.name;
    std::string n = t.name;
    r.byName[n] = Entry{std::move(t), baseName ? baseName : ""};
    // The new type may be the base of one already resolved, so the joined copies are dropped.
    // Pointers that Find returned earlier end here.
    r.resolved.clear();
}

const ComponentRegistry::Type* ComponentRegistry::Find(const std::string& name) {
    Registry& r = R();
    if (auto it = r.resolved.find(name); it != r.resolved.end()) return &it->second;
    auto it = r.byName.find(name);
    if (it == r.byName.end()) return nullptr;
    Type t = it->second.type;
    if (!it->second.baseName.empty()) {
        const Type* base = Find(it->second.baseName);
        if (!base) {
            Log::Error("Component type " + name + " names an unregistered base " + it->second.baseName);
        } else {
            // The base comes from Find with its own bases joined, so for C from B from A the order
            // is A, B, C.
            std::vector<Field> fields = base->fields;
            for (auto& f : t.fields) fields.push_back(f);
            t.fields = std::move(fields);
        }
    }
    // Map nodes do not move, so the pointer holds until the next AddType. A type whose base is
    // missing is cached too, with its own fields alone.
    return &(r.resolved[name] = std::move(t));
}

Component* ComponentRegistry::Create(const std::string& name, GameObject* go) {
    const Type* t = Find(name);
    return t ? t->create(go) : nullptr;
}

const char* ComponentRegistry::NameOf(const std::type_info& type) {
    Registry& r = R();
    std::type_index key(type);
    if (auto it = r.names.find(key); it != r.names.end()) return it->second.c_str();
    auto& d = r.demangled[key];
    // The text is kept in the map, so the returned pointer outlives this call.
    if (d.empty()) {
        int status = 0;
        char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        d = status == 0 && text ? text : type.name();
        std::free(text);
    }
    return d.c_str();
}

const char* detail::RegisteredName(const std::type_info& type) { return ComponentRegistry::NameOf(type); }

}  // namespace engine

/*
 * Supports the manager template by checking that a stored template's root carries the wanted
 * component, before anything is built, and by supplying the holder object that managers are placed
 * under.
 */
#include "game/frame/KivoGlobalObject.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

namespace vesk::detail {

namespace {
bool NodeCarries(const nlohmann::json& node, const std::type_info& type, int depth) {
    // The depth limit ends the recursion when templates instance each other in a loop.
    if (!node.is_object() || depth > 32) return false;
    if (auto cs = node.find("components"); cs != node.end() && cs->is_array())
        for (const auto& c : *cs)
            if (c.is_object() && c.contains("type") && c["type"].is_string()) {
                const auto* t = engine::ComponentRegistry::Find(c["type"].get<std::string>());
                // Compares exact types, so a component derived from the wanted one does not match.
                if (t && t->type && *t->type == type) return true;
            }
    // A root that instances another template has that template's components too.
    if (auto sub = node.find("template"); sub != node.end() && sub->is_string())
        if (engine::TemplatePtr t = engine::Resources::LoadTemplate(sub->get<std::string>()))
            return NodeCarries(t->root(), type, depth + 1);
    return false;
}
}  // namespace

bool TemplateRootCarries(const engine::TemplatePtr& t, const std::type_info& type) {
    return t && NodeCarries(t->root(), type, 0);
}

engine::GameObject* GameManagersHolder() {
    // Looked up by name on each call, so an existing object with this name is reused as it is.
    engine::GameObject* holder = engine::GameObject::Find("GameManagers");
    if (!holder) {
        holder = engine::GameObject::Create("GameManagers");
        engine::DontDestroyOnLoad(holder);
    }
    return holder;
}

void LogMissingManagerTemplate(const std::string& typeName) {
    engine::Log::Error("Prefab for game manager " + typeName + " is not found");
}

}  // namespace vesk::detail

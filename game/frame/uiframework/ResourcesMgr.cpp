/*
 * Joins each registered prefix with the asset name, in registration order, and hands the first
 * template that loads to the action. Prefixes must therefore be registered before the first load;
 * with none, a load only logs an error.
 */
#include "game/frame/uiframework/ResourcesMgr.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace vesk::uiframework {

ENGINE_REGISTER_COMPONENT_AS("vesk.uiframework.ResourcesMgr", ResourcesMgr);

void ResourcesMgr::SetLoadExtraPath(const std::string& path) {
    // Registering a prefix again keeps its first position in the search order.
    if (std::find(loadExtraPath.begin(), loadExtraPath.end(), path) == loadExtraPath.end())
        loadExtraPath.push_back(path);
}

void ResourcesMgr::LoadAsset(const std::string& assetName,
                             const std::function<void(const engine::TemplatePtr&)>& action) {
    static const std::vector<std::string> kTemplateExtension{".prefab"};
    std::string path;
    for (const std::string& prefix : loadExtraPath) {
        path.assign(prefix).append(assetName);
        // Looked for first, so a prefix that lacks the asset logs nothing.
        if (engine::Resources::Locate(path, kTemplateExtension).empty()) continue;
        // A template that is located but fails to load falls through to the next prefix. Returning
        // right after the action means the list is not walked further, even if the action
        // registers a prefix.
        if (engine::TemplatePtr t = engine::Resources::LoadTemplate(path)) {
            if (action) action(t);
            return;
        }
    }
    std::string where;
    for (const std::string& prefix : loadExtraPath) where.append(where.empty() ? "" : ", ").append(prefix);
    engine::Log::Error("ResourcesMgr: no template \"" + assetName + "\" under " +
                       (where.empty() ? std::string("any path (none registered)") : where));
}

}  // namespace vesk::uiframework

// Where the reward windows' view templates are looked up: under each
// registered path prefix in turn ("UI/", which both cash managers register
// at their start). Loading is synchronous: the action runs before
// LoadAsset returns, or not at all.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Template.h"
#include "game/frame/MonoSingleton.h"

namespace vesk::uiframework {

class ResourcesMgr : public MonoSingleton<ResourcesMgr> {
public:
    std::vector<std::string> loadExtraPath;  // distinct, in registration order

    void SetLoadExtraPath(const std::string& path);
    // Calls `action` with the template prefix + `assetName` of the first
    // prefix that has one. None: an error line naming the asset and the
    // prefixes, and no call.
    void LoadAsset(const std::string& assetName, const std::function<void(const engine::TemplatePtr&)>& action);
};

}  // namespace vesk::uiframework

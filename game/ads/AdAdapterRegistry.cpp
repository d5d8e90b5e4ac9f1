/*
 * Keeps a table from class name to factory and builds an ad adapter from a network's
 * configuration: the adID becomes a class name, the name finds a factory, and the new adapter is
 * initialised before it is returned. Registration has to come before the first Make that needs the
 * name.
 */
#include "game/ads/AdAdapterRegistry.h"

#include <map>

#include "game/frame/GameUtils.h"

namespace VeskGames::ad {

namespace {
// The table is built on first use, so static initialisers in other source files can register
// whatever order they run in.
std::map<std::string, AdAdapterRegistry::Factory>& Factories() {
    static std::map<std::string, AdAdapterRegistry::Factory> f;
    return f;
}
}  // namespace

// A second registration under the same name replaces the first. The constant result lets a static
// variable's initialiser make the call.
bool AdAdapterRegistry::Register(const std::string& className, Factory factory) {
    Factories()[className] = std::move(factory);
    return true;
}

std::string AdAdapterRegistry::ClassName(const std::optional<std::string>& adID) {
    if (!adID || adID->empty()) return "";
    return Utils::GameUtils::Capitialize(*adID) + "AdAdapter";
}

std::shared_ptr<IAdAdapter> AdAdapterRegistry::Make(const Config::AdConfig& config) {
    auto it = Factories().find(ClassName(config.adID));
    // An empty factory can be registered, and calling one would throw, so it counts as not found.
    if (it == Factories().end() || !it->second) return nullptr;
    std::shared_ptr<IAdAdapter> adapter = it->second();
    if (adapter) adapter->init(config.appID, config.appKey, config);
    return adapter;
}

std::vector<std::string> AdAdapterRegistry::Names() {
    std::vector<std::string> names;
    // Names come out sorted, as the map keeps its keys in order.
    for (const auto& [name, f] : Factories()) names.push_back(name);
    return names;
}

}  // namespace VeskGames::ad

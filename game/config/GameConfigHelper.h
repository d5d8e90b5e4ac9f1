// The game configuration for subsystems that must not depend on its
// concrete type: the remote configuration once it has arrived (else none),
// callbacks at the first and at the remote delivery, and the stored copy of
// the document (the ad manager reads its first ad network before any
// delivery). The loader (ConfigManager) sets and calls all of it.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/config/AdConfig.h"
#include "game/config/IGameConfig.h"
#include "game/config/detail/ConfigEvent.h"

namespace VeskGames::Config {

template <class T>
class ConfigManager;

class GameConfigHelper {
public:
    // Resource name of the stored copy of the configuration document.
    static constexpr const char* kLocalConfigPath = "Configs/GameConfig/GameConfig";

    using Callback = std::function<void(std::shared_ptr<IGameConfig>)>;

    // The remote configuration, null until it has arrived.
    static std::shared_ptr<IGameConfig> Instance;
    // The stored document's text once read ("" when it could not be).
    static std::optional<std::string> configText;
    static detail::ConfigEvent<std::shared_ptr<IGameConfig>> onConfigLoadedEvent;
    static detail::ConfigEvent<std::shared_ptr<IGameConfig>> onRemoteConfigLoadedEvent;

    static bool IsRemoteConfigLoaded() { return Instance != nullptr; }
    static void SetGameConfig(std::shared_ptr<IGameConfig> gameConfig) { Instance = std::move(gameConfig); }

    // `Instance` as T, or null.
    template <class T>
    static std::shared_ptr<T> GetRemoteConfig() {
        return std::dynamic_pointer_cast<T>(Instance);
    }
    // ConfigManager<T>::Instance()->GetConfig() (defined in ConfigManager.h).
    template <class T>
    static std::shared_ptr<T> GetConfig();

    // Null actions are ignored.
    static void SetonConfigLoadedEvent(Callback action);
    static void SetonRemoteConfigLoadedEvent(Callback action);

    // The stored document's text, read once and kept.
    static const std::string& GetLocalAdConfigJson();
    // configs[0].adConfigs[0] of the stored document; none on any problem.
    static std::optional<AdConfig> GetLocalAdConfig();
    // configs[0] of the stored document as JSON text; "" on any problem.
    static std::string GetLocalConfig();
};

}  // namespace VeskGames::Config

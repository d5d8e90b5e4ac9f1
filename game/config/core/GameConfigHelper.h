// The game configuration as seen by subsystems that must not depend on its
// concrete type: the remote configuration once it has arrived, else none.
// The configuration loader sets it; tests set it directly.
#pragma once
#include <memory>

#include "game/config/core/IGameConfig.h"

namespace VeskGames::Config {

class GameConfigHelper {
public:
    // The remote configuration, null until it has arrived.
    static std::shared_ptr<IGameConfig> Instance;

    static bool IsRemoteConfigLoaded() { return Instance != nullptr; }
    static void SetGameConfig(std::shared_ptr<IGameConfig> gameConfig) { Instance = std::move(gameConfig); }

    // `Instance` as T, or null.
    template <class T>
    static std::shared_ptr<T> GetRemoteConfig() {
        return std::dynamic_pointer_cast<T>(Instance);
    }
};

}  // namespace VeskGames::Config

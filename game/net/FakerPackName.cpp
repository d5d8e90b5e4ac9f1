/*
 * Takes the package name from the hook or the current configuration and falls back to the app
 * identifier when that source gives an empty name.
 */
#include "game/net/FakerPackName.h"

#include "engine/Application.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"

namespace vesk {

std::string FakerPackName::Get() {
    std::string name;
    if (fakerPacketName) {
        // A set hook replaces the configuration even when it returns "".
        name = fakerPacketName();
    } else {
        const auto config = VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig();
        if (config->redPacketConfig) name = config->redPacketConfig->fakerPacketName;
    }
    return name.empty() ? engine::Application::identifier : name;
}

}  // namespace vesk

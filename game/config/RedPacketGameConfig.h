// A configuration variant with the cash-reward section; null means the
// reward system is switched off.
#pragma once
#include <optional>

#include "game/config/DefaultGameConfig.h"
#include "game/config/RedPacketConfig.h"

namespace VeskGames::Config {

class RedPacketGameConfig : public DefaultGameConfig {
public:
    std::optional<vesk::RedPacketConfig> redPacketConfig;

    ENGINE_JSON_FIELDS_DERIVED(RedPacketGameConfig, DefaultGameConfig, redPacketConfig)
};

}  // namespace VeskGames::Config

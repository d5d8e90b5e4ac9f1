// The overseas reward manager, in its first form: the reward kind being
// claimed, the kept login reply and the gold refresh the prop shop calls,
// and the start-up entry the configuration gate calls (loadConfig), which
// so far records the configuration and the game's listener. Windows,
// replies and the rest of the economy come with the reward layer.
#pragma once

#include <memory>
#include <optional>

#include "game/config/RedPacketConfig.h"
#include "game/frame/SingletonComponent.h"
#include "game/net/GCLogin.h"
#include "game/rewards/RedPacketListener.h"
#include "game/rewards/overseas/RewardType.h"

class Abroad2Manager : public VeskGames::Singleton::SingletonComponent<Abroad2Manager> {
public:
    RewardType currType = RewardType::Cash;
    vesk::GCLogin gcLogin;

    void refreshGold(int currentGold) { gcLogin.SetCurrentGold(currentGold, true, true); }

    // Start-up: keeps the configuration and the listener; the reward layer
    // starts from here (catalogues, login).
    void loadConfig(const vesk::RedPacketConfig& config, std::shared_ptr<RedPacketListener> listener);
    static std::shared_ptr<RedPacketListener> redPacketListener;
    std::optional<vesk::RedPacketConfig> redPacketConfig;
    bool isInit = false;
};

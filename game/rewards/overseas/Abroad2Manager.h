// The overseas reward manager, in its first form: the reward kind being
// claimed, the kept login reply and the gold refresh the prop shop calls.
// Windows, replies and the rest of the economy come with the reward layer.
#pragma once

#include "game/frame/SingletonComponent.h"
#include "game/net/GCLogin.h"
#include "game/rewards/overseas/RewardType.h"

class Abroad2Manager : public VeskGames::Singleton::SingletonComponent<Abroad2Manager> {
public:
    RewardType currType = RewardType::Cash;
    vesk::GCLogin gcLogin;

    void refreshGold(int currentGold) { gcLogin.SetCurrentGold(currentGold, true, true); }
};

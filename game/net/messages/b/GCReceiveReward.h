// A claimed reward: the new balances, what kind it was, the bubble it
// changed, the amount and the turn-table box. `receiveRewardMsg` applies it
// to the overseas economy; the overseas manager sets it.
#pragma once
#include <functional>
#include <optional>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"
#include "game/net/messages/b/BTurnTableExtra.h"
#include "game/net/messages/b/BubbleModel.h"

class GCReceiveReward : public vesk::GCBase {
    VESK_REPLY("GCReceiveReward")

public:
    double sumCash = 0;
    int currentGold = 0;
    int operateType = 0;
    std::optional<BubbleModel> model;
    double bonusNum = 0;
    std::optional<BTurnTableExtra> ExtraReward;

    static inline std::function<void(vesk::GCBase*)> receiveRewardMsg;

    ENGINE_JSON_FIELDS(GCReceiveReward, sumCash, currentGold, operateType, model, bonusNum, ExtraReward)
};

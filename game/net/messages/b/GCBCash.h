// The order after a "/b/cash" step, the balances, the step asked for
// (echoed) and the phone-prize ranking. `receiveCashMsg` applies it to the
// overseas economy; the overseas manager sets it.
#pragma once
#include <functional>
#include <optional>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"
#include "game/net/messages/b/LoopDownModel.h"

class GCBCash : public vesk::GCBase {
    VESK_REPLY("GCBCash")

public:
    std::optional<LoopDownModel> order;
    double sumCash = 0;
    int currentGold = 0;
    int operateType = 0;
    bool result = false;
    int draw_phone_ranking = 0;

    static inline std::function<void(vesk::GCBase*)> receiveCashMsg;

    ENGINE_JSON_FIELDS(GCBCash, order, sumCash, currentGold, operateType, result, draw_phone_ranking)
};

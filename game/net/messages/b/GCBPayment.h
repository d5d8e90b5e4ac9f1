// The answer to a payment: balances, `result` 1 = accepted, the order and
// the server's tip. `receivePaymentMsg` applies it to the overseas economy;
// the overseas manager sets it.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"
#include "game/net/messages/b/LoopDownModel.h"

class GCBPayment : public vesk::GCBase {
    VESK_REPLY("GCBPayment")

public:
    double sumCash = 0;
    int currentGold = 0;
    int result = 0;
    std::optional<LoopDownModel> order;
    std::string tip;

    static inline std::function<void(vesk::GCBase*)> receivePaymentMsg;

    ENGINE_JSON_FIELDS(GCBPayment, sumCash, currentGold, result, order, tip)
};

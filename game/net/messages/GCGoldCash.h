// The answer to a gold withdrawal.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"

namespace vesk {

// Receives the outcome of CGGoldCash. surplusCash is an int here but a float in GCCashTrigger, so
// code shared between the two must mind the type.
class GCGoldCash : public GCBase {
    VESK_REPLY("vesk.GCGoldCash")

public:
    bool result = false;
    bool isCash = false;
    int surplusCash = 0;
    int currentGold = 0;
    std::string uuid;
    std::string TIP;

    ENGINE_JSON_FIELDS(GCGoldCash, result, isCash, surplusCash, currentGold, uuid, TIP)
};

}  // namespace vesk

// The answer to a withdrawal.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"

namespace vesk {

// Receives the outcome of CGCashTrigger. isCash starts false, so a body that omits it still parses
// without error and reads as false.
class GCCashTrigger : public GCBase {
    VESK_REPLY("vesk.GCCashTrigger")

public:
    bool isCash = false;
    float surplusCash = 0;
    std::string uuid;
    std::string TIP;

    ENGINE_JSON_FIELDS(GCCashTrigger, isCash, surplusCash, uuid, TIP)
};

}  // namespace vesk

// The answer to a withdrawal.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"
#include "game/net/detail/Present.h"

namespace vesk {

class GCCashTrigger : public GCBase {
    VESK_REPLY("vesk.GCCashTrigger")

public:
    bool isCash = false;
    float surplusCash = 0;
    bool hasSurplusCash = false;  // the reply carried it (not a member)
    std::string uuid;
    std::string TIP;

    void AfterRead(const nlohmann::json& j) { hasSurplusCash = detail::Present(j, "surplusCash"); }

    ENGINE_JSON_FIELDS(GCCashTrigger, isCash, surplusCash, uuid, TIP)
};

}  // namespace vesk

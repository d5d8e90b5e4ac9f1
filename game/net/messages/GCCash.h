// The opened envelope and the new cash.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"
#include "game/net/detail/Present.h"

namespace vesk {

class GCCash : public GCBase {
    VESK_REPLY("vesk.GCCash")

public:
    float redMoney = 0;
    float sumCash = 0;
    bool hasSumCash = false;  // the reply carried it (not a member)
    bool hasRedPacket = false;
    bool isIndulge = false;

    void AfterRead(const nlohmann::json& j) { hasSumCash = detail::Present(j, "sumCash"); }

    ENGINE_JSON_FIELDS(GCCash, redMoney, sumCash, hasRedPacket, isIndulge)
};

}  // namespace vesk

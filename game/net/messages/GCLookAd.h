// The answer to CGLookAd.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"

namespace vesk {

// Answers with a single flag, which also stays false when the body leaves hasRedPacket out or
// sends null.
class GCLookAd : public GCBase {
    VESK_REPLY("vesk.GCLookAd")

public:
    bool hasRedPacket = false;

    ENGINE_JSON_FIELDS(GCLookAd, hasRedPacket)
};

}  // namespace vesk

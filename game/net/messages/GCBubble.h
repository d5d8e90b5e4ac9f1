// The bubble claimed and the gold after it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"

namespace vesk {

class GCBubble : public GCBase {
    VESK_REPLY("vesk.GCBubble")

public:
    int currentGold = 0;
    int surplusBubbleCount = 0;
    int gold = 0;

    ENGINE_JSON_FIELDS(GCBubble, currentGold, surplusBubbleCount, gold)
};

}  // namespace vesk

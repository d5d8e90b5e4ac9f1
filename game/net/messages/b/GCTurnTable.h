// The spin's result: spins left, the area hit, the prize (money or gold) and
// the gold after it.
#pragma once

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"

namespace vesk::GCMessage::B {

enum class BonusType : int { Money = 1, Gold = 2 };

class GCTurnTable : public vesk::GCBase {
    VESK_REPLY("vesk.GCMessage.B.GCTurnTable")

public:
    int surplusTurntableNum = 0;
    int areaId = 0;
    double bonusNum = 0;
    int currentGold = 0;
    int bonusType = 0;  // a BonusType

    ENGINE_JSON_FIELDS(GCTurnTable, surplusTurntableNum, areaId, bonusNum, currentGold, bonusType)
};

}  // namespace vesk::GCMessage::B

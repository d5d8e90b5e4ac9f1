// The gold left after a purchase and whether it went through.
#pragma once

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"

class GCGainProp : public vesk::GCBase {
    VESK_REPLY("GCGainProp")

public:
    int currentGold = 0;
    double sumCash = 0;
    bool result = false;

    ENGINE_JSON_FIELDS(GCGainProp, currentGold, sumCash, result)
};

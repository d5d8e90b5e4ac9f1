// The money a passed move offers for claiming.
#pragma once

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"

class GCGamePass : public vesk::GCBase {
    VESK_REPLY("GCGamePass")

public:
    double unclaimedRed = 0;

    ENGINE_JSON_FIELDS(GCGamePass, unclaimedRed)
};

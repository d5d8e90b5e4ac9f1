// An order of the player, cash or phone prize: its offer, current step, videos
// still needed in the step, countdown start (0: none), seconds left and kind
// (a LoopDownType).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

struct LoopDownModel {
    int cashId = 0;
    int id = 0;
    int ad = 0;
    int64_t st = 0;
    int surplus = 0;
    int type = 0;

    ENGINE_JSON_FIELDS(LoopDownModel, cashId, id, ad, st, surplus, type)
};

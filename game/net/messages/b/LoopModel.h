// The step template of one offer: videos and milliseconds per step (an
// absent list reads as empty).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

struct LoopModel {
    int cashId = 0;
    std::vector<int> ad;
    std::vector<int> time;

    ENGINE_JSON_FIELDS(LoopModel, cashId, ad, time)
};

// The phone-prize template: level goal, videos and milliseconds per step (an
// absent list reads as empty).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

struct PhoneModel {
    int level = 0;
    std::vector<int> ad;
    std::vector<int> time;

    ENGINE_JSON_FIELDS(PhoneModel, level, ad, time)
};

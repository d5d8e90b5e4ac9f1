// An area of the turn table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

// Describes one area by plain values; weight and bonusRate stay 0 when the JSON omits them.
struct BTurntableModel {
    int id = 0;
    int bonusType = 0;
    double bonusRate = 0;
    double weight = 0;
    std::string icon;

    ENGINE_JSON_FIELDS(BTurntableModel, id, bonusType, bonusRate, weight, icon)
};

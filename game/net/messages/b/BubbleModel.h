// A floating bubble of the catalogue.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

struct BubbleModel {
    int id = 0;
    int type = 0;
    double amount = 0;
    int status = 0;

    ENGINE_JSON_FIELDS(BubbleModel, id, type, amount, status)
};

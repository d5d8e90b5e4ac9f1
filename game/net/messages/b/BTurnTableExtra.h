// An extra box of the turn table; `state` 0 = not yet claimed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

struct BTurnTableExtra {
    int id = 0;
    int state = 0;
    double reward = 0;

    ENGINE_JSON_FIELDS(BTurnTableExtra, id, state, reward)
};

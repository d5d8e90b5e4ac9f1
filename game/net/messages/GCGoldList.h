// The gold rain: a plain JSON array of amounts (the login carries its list as text).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"

namespace vesk {

class GCGoldList : public GCBase {
    VESK_REPLY("vesk.GCGoldList")

public:
    int currentGold = 0;
    std::optional<std::vector<int>> goldList;

    ENGINE_JSON_FIELDS(GCGoldList, currentGold, goldList)
};

}  // namespace vesk

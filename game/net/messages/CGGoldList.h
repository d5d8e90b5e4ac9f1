// The gold rain list ("gold/list", regular).
#pragma once
#include <cstdint>
#include <string>

#include "game/net/CGBase.h"

namespace vesk {

// Sends a gold amount and a use count when asking for the list. Default construction leaves both
// at zero, and each constructor sets the path for itself.
class CGGoldList : public CGBase {
    VESK_REQUEST(CGGoldList, "vesk.CGGoldList")

public:
    CGGoldList() { path = "gold/list"; }
    CGGoldList(int64_t currentGold, int useCount) : currentGold(currentGold), useCount(useCount) { path = "gold/list"; }

    int64_t currentGold = 0;
    int useCount = 0;

    ENGINE_JSON_FIELDS_DERIVED(CGGoldList, CGBase, currentGold, useCount)
};

}  // namespace vesk

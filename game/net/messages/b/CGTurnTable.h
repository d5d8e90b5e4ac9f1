// A spin of the turn table ("/b/turntable").
#pragma once

#include "game/net/CGBase.h"

namespace vesk::CGMessage::B {

class CGTurnTable : public vesk::CGBase {
    VESK_REQUEST(CGTurnTable, "vesk.CGMessage.B.CGTurnTable")

public:
    CGTurnTable() { path = "/b/turntable"; }

    ENGINE_JSON_FIELDS_DERIVED(CGTurnTable, vesk::CGBase)
};

}  // namespace vesk::CGMessage::B

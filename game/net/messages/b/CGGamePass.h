// The game-pass request sent after a move ("/b/game/pass"): nothing but the
// player id. Its reply offers the money waiting to be claimed.
#pragma once

#include "game/net/CGBase.h"

class CGGamePass : public vesk::CGBase {
    VESK_REQUEST(CGGamePass, "CGGamePass")

public:
    CGGamePass() { path = "/b/game/pass"; }

    ENGINE_JSON_FIELDS_DERIVED(CGGamePass, vesk::CGBase)
};

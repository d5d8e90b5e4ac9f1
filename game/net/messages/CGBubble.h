// Claiming a floating bubble ("bubble/receive", regular).
#pragma once
#include <cstdint>
#include <string>

#include "game/net/CGBase.h"

namespace vesk {

class CGBubble : public CGBase {
    VESK_REQUEST(CGBubble, "vesk.CGBubble")

public:
    CGBubble() { path = "bubble/receive"; }

    ENGINE_JSON_FIELDS_DERIVED(CGBubble, CGBase)
};

}  // namespace vesk

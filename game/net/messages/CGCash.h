// Opening an envelope ("cash/v2", regular).
#pragma once
#include <cstdint>
#include <string>

#include "game/net/CGBase.h"

namespace vesk {

class CGCash : public CGBase {
    VESK_REQUEST(CGCash, "vesk.CGCash")

public:
    CGCash() { path = "cash/v2"; }

    ENGINE_JSON_FIELDS_DERIVED(CGCash, CGBase)
};

}  // namespace vesk

// The last withdrawal ("cash/record/v2", regular).
#pragma once
#include <cstdint>
#include <string>

#include "game/net/CGBase.h"

namespace vesk {

class CGCashRecord : public CGBase {
    VESK_REQUEST(CGCashRecord, "vesk.CGCashRecord")

public:
    CGCashRecord() { path = "cash/record/v2"; }

    ENGINE_JSON_FIELDS_DERIVED(CGCashRecord, CGBase)
};

}  // namespace vesk

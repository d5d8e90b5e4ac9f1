// Whether an envelope waits ("look/ad/v2", regular); the manager sends -1.
#pragma once
#include <cstdint>
#include <string>

#include "game/net/CGBase.h"

namespace vesk {

class CGLookAd : public CGBase {
    VESK_REQUEST(CGLookAd, "vesk.CGLookAd")

public:
    CGLookAd() { path = "look/ad/v2"; }
    explicit CGLookAd(int currentPassedID) : currentPassedID(currentPassedID) { path = "look/ad/v2"; }

    int currentPassedID = 0;

    ENGINE_JSON_FIELDS_DERIVED(CGLookAd, CGBase, currentPassedID)
};

}  // namespace vesk

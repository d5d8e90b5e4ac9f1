// Buying one prop with gold ("/b/shop"): the shop id of the prop.
#pragma once

#include "game/net/CGBase.h"

class CGGainProp : public vesk::CGBase {
    VESK_REQUEST(CGGainProp, "CGGainProp")

public:
    explicit CGGainProp(int shopId = 0) : shopId(shopId) { path = "/b/shop"; }

    int shopId = 0;

    ENGINE_JSON_FIELDS_DERIVED(CGGainProp, vesk::CGBase, shopId)
};

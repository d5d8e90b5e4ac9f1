// Buying one prop with gold ("/b/shop"): the shop id of the prop, answered
// with the gold left and whether the purchase went through.
#pragma once

#include "game/net/CGBase.h"

class CGGainProp : public vesk::CGBase {
public:
    explicit CGGainProp(int shopId = 0) : shopId(shopId) { path = "/b/shop"; }
    std::string GetReceiveType() const override { return "GCGainProp"; }
    int shopId = 0;
};

class GCGainProp : public vesk::GCBase {
public:
    int currentGold = 0;
    double sumCash = 0;
    bool result = false;
};

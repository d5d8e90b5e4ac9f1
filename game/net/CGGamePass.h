// The game-pass request sent after a move ("/b/game/pass", no fields) and
// its reply with the money waiting to be claimed.
#pragma once

#include "game/net/CGBase.h"

class CGGamePass : public vesk::CGBase {
public:
    CGGamePass() { path = "/b/game/pass"; }
    std::string GetReceiveType() const override { return "GCGamePass"; }
};

class GCGamePass : public vesk::GCBase {
public:
    double unclaimedRed = 0;
};

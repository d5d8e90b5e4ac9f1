// The login reply, in its first form: the gold balance the overseas manager
// keeps and the bookkeeping call that stores a new one. The other members,
// the change events and the fly-in come with the reward layer.
#pragma once

#include "game/net/CGBase.h"

namespace vesk {

class GCLogin : public GCBase {
public:
    int currentGold = 0;
    double sumCash = 0;

    // Stores the gold as the player's balance.
    void SetCurrentGold(int money, bool needBroadEvent, bool needMoveAnim);
};

}  // namespace vesk

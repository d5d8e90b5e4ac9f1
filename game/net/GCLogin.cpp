/*
 * Writes one gold value to both the reply and the current player's stored balance.
 */
#include "game/net/GCLogin.h"

namespace vesk {

void GCLogin::SetCurrentGold(int money, bool, bool) {
    currentGold = money;
    CGBase::SetPlayerGold(money);
}

}  // namespace vesk

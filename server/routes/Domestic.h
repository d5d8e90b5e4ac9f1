#pragma once
// The domestic family (regular mode: red envelopes, withdrawals, the gold
// list, bubbles). Its requests are known; its routes answer "not available
// yet" until it is built.
#include "server/routes/Schema.h"

namespace morvelith::server::domestic {

extern const Schema kLookAd, kCash, kCashRecord, kCashTrigger, kGoldCash, kGoldList, kBubble;

}  // namespace morvelith::server::domestic

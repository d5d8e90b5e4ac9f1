#pragma once
// Overseas cash-out: "/b/cash" places an order of an offer (paid for from
// the balance, or a failed one applied for again), shows it, moves it a
// step on, and carries the phone prize's steps; "/b/abroad/payment" pays an
// automatic money offer out at once through a pay type of the player's
// country; "/debug/order" (with --debug) puts an order where a test needs
// it. Accounts, payee data and addresses are stored, never logged.
#include <nlohmann/json.hpp>

#include "server/routes/Player.h"
#include "server/routes/Schema.h"

namespace morvelith::server::cashout {

extern const Schema kBCash, kBCashReply, kBPayment, kBPaymentReply, kDebugOrder, kDebugOrderReply;

nlohmann::ordered_json Cash(StoreSession& s, PlayerCall& c);
nlohmann::ordered_json Payment(StoreSession& s, PlayerCall& c);
nlohmann::ordered_json DebugOrder(StoreSession& s, PlayerCall& c);

}  // namespace morvelith::server::cashout

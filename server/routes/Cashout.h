#pragma once
// Overseas cash-out orders and payments ("/b/cash" for orders, the phone
// prize and their steps, "/b/abroad/payment"). Their requests are known;
// the routes answer "not available yet" until they are built.
#include "server/routes/Schema.h"

namespace morvelith::server::cashout {

extern const Schema kBCash, kBPayment;

}  // namespace morvelith::server::cashout

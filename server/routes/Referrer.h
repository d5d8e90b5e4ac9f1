#pragma once
// The install referrer of the player's app (posted to "/": the request has
// no path of its own): kept, the last one sent winning, its first 2048 bytes
// (a longer one is cut, never refused: the player cannot change what the app
// store handed over), and answered with nothing, as the client expects no
// reply. The log shows only its length.
#include <nlohmann/json.hpp>

#include "server/routes/Player.h"
#include "server/routes/Schema.h"

namespace morvelith::server::referrer {

extern const Schema kInstallReferrer;

nlohmann::ordered_json Keep(StoreSession& s, PlayerCall& c);

}  // namespace morvelith::server::referrer

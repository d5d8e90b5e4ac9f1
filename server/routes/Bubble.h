#pragma once
// Bubble rounds: the catalogue's bubblePage is the player's round, each
// bubble with its status; "/b/receive/reward" 3 pays an untaken bubble once,
// 4 the round's extra once every bubble is taken, and the next page after
// the extra starts a new round. Bubbles are paid within the daily caps.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "server/routes/Player.h"
#include "server/routes/Records.h"

namespace morvelith::server::bubble {

nlohmann::ordered_json Page(StoreSession& s, const PlayerCall& c, const PlayerRecord& p);
records::RewardPaid Claim(StoreSession& s, PlayerCall& c, PlayerRecord& p, int64_t bubbleId);
records::RewardPaid ClaimExtra(StoreSession& s, PlayerCall& c, PlayerRecord& p);

}  // namespace morvelith::server::bubble

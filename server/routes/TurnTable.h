#pragma once
// The turn table: each player's spins (the rules' number for a new one),
// the prize a spin leaves pending until its claim, and the boxes along the
// spin count. "/b/turntable" spends a spin on an area from the debug
// script, the rules' script or a seeded draw by weight; "/b/receive/reward"
// claims the prize (5), shows a reached box's reward (7) and pays it (6).
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/routes/Player.h"
#include "server/routes/Records.h"
#include "server/routes/Schema.h"
#include "server/routes/ServerCall.h"

namespace morvelith::server::turntable {

extern const Schema kTurnTable, kTurnTableReply;

nlohmann::ordered_json Spin(StoreSession& s, PlayerCall& c);
// POST /debug/turntable {"areas":[3,1]} (--debug): the next spins' areas,
// whichever player spins; an empty list clears them.
HttpReply DebugScript(ServerCall& call);

struct Spins {
    int granted = 0, left = 0;
};
Spins PlayerSpins(StoreSession& s, const PlayerCall& c, int64_t playerId);
// The login's turntableExtraList: every box of the rules, claimed or not.
std::string ExtraList(StoreSession& s, const PlayerCall& c, const PlayerRecord& p);

records::RewardPaid ClaimPrize(StoreSession& s, PlayerCall& c, PlayerRecord& p);
records::RewardPaid ShowBox(StoreSession& s, PlayerCall& c, const PlayerRecord& p, int64_t boxId);
records::RewardPaid ClaimBox(StoreSession& s, PlayerCall& c, PlayerRecord& p, int64_t boxId);

}  // namespace morvelith::server::turntable

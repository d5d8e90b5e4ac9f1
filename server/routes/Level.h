#pragma once
// What playing levels pays: the level-pass money ("/b/game/pass" offers an
// amount, "/b/receive/reward" with operateType 1 pays it), the pass gift
// ("/b/receive/reward" with operateType 2) and the shop ("/b/shop"). The
// rules' limits bound all of it: a new offer at most once per cooldown,
// gifts no faster than the player's pace, and daily caps for money and
// gold. A refusal by a limit is a notice; a claim already paid is answered
// with the unchanged balances. The other claims of "/b/receive/reward" go
// to their families (bubbles 3 and 4, the turn table 5 to 7), and each one
// that pays stands for a watched video of the player's open orders.
#include <nlohmann/json.hpp>

#include "server/routes/Player.h"
#include "server/routes/Schema.h"

namespace morvelith::server::level {

extern const Schema kGamePass, kGamePassReply;
extern const Schema kReceiveReward, kReceiveRewardReply;
extern const Schema kGainProp, kGainPropReply;

nlohmann::ordered_json GamePass(StoreSession& s, PlayerCall& c);
nlohmann::ordered_json ReceiveReward(StoreSession& s, PlayerCall& c);
nlohmann::ordered_json GainProp(StoreSession& s, PlayerCall& c);

}  // namespace morvelith::server::level

#pragma once
// What a player route's handler is given, and the steps every one of them
// shares: finding the player the request speaks for, making a new one
// (within the new-player bucket of its address), the balances, the day
// the daily caps count.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/NewPlayerGate.h"
#include "server/ServerRules.h"
#include "server/Store.h"
#include "server/routes/Schema.h"

namespace morvelith::server {

// Thrown inside a transaction to refuse the request: rolls back, answered
// as the notice "TIPS:" + text.
struct Refusal {
    std::string text;
};

struct PlayerCall {
    const ServerRules& rules;
    int64_t now;               // server clock, ms
    RequestBody body;          // checked against the route's request schema
    int64_t userId;            // the id the app sent
    std::string deviceKey;     // hash of the device id
    std::string address;       // the client's address
    NewPlayerGate* gate;       // null: no bucket
    int64_t playerId = 0;      // the resolved player, for the log
    std::string logNote;       // added to the log's result
};

// The device's own player, made on first contact (refused when the
// address has made too many new players lately).
PlayerRecord DevicePlayer(StoreSession& s, PlayerCall& c, bool lock);
// The player the request speaks for: the device's for id 0, otherwise the
// id must belong to the device in the header.
PlayerRecord Resolve(StoreSession& s, PlayerCall& c, bool lock);
// Starts the daily counters afresh when the server day changed.
void RollDay(PlayerRecord& p, int64_t now);
// Today's cap left (minor units of the player's currency for money),
// LimitRules::kNoCap for no cap.
int64_t MoneyLeftToday(const PlayerRecord& p, const PlayerCall& c);
int64_t GoldLeftToday(const PlayerRecord& p, const PlayerCall& c);
// Pays money (minor units of the player's currency) and gold, counted in
// today's totals; refused when a balance would pass what the server keeps
// (gold travels as a 32-bit int). The caller saves the player.
void Credit(PlayerRecord& p, int64_t now, int64_t cash, int64_t gold);

}  // namespace morvelith::server

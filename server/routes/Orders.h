#pragma once
// The player's orders, kept by the cash-out family: cash-out orders of the
// offers and the phone prize's order, each at a step that waits for videos,
// a countdown or both. The server's clock moves them (a late step fails,
// the phone's ranked step times out); a paid claim counts as a watched
// video for each one open.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServerRules.h"
#include "server/Sql.h"
#include "server/Store.h"
#include "server/routes/Player.h"

namespace morvelith::server::orders {

// `type` of an order, as the game reads it.
enum LoopDownType { kCash = 0, kPhone = 1, kFail = 2, kPhoneFail = 3, kCashTrue = 4 };
// The phone prize's order in place of an offer's cashId (offers count from 1).
constexpr int kPhoneCashId = 0;

struct OrderRow {
    int64_t id = 0;
    int cashId = 0;
    int step = 0;
    int ad = 0;           // videos still owed in this step
    int64_t startMs = 0;  // the step's start
    int64_t endMs = 0;    // its countdown's end; 0: none
    int type = kCash;
    int ranking = 0;      // the phone prize's queue place
};

// orders, order_payees (what a cash-out pays to) and phone_addresses.
extern const StoreTables kTables;

std::vector<OrderRow> Load(StoreSession& s, int64_t playerId, bool lock);
// The order of an offer (or the phone order) that is not paid out.
std::optional<OrderRow> Live(StoreSession& s, int64_t playerId, int cashId, bool lock);
// The last paid-out order of an offer.
std::optional<OrderRow> LastPaid(StoreSession& s, int64_t playerId, int cashId);
// Stores a new order with what it cost and sets its id. With `ifAbsent`,
// an order the unique index already holds leaves it as it is (false).
bool Insert(StoreSession& s, int64_t playerId, OrderRow& order, int64_t now, int64_t costCash, int64_t costGold,
            bool ifAbsent = false);
void Save(StoreSession& s, const OrderRow& order, int64_t now);

// The phone prize's order as the first login makes it: step 0, at the
// rules' first queue place.
OrderRow NewPhoneOrder(const PhoneRule& phone, int64_t now);
// Puts the order at `step` of its template, started at `start`.
void StartStep(OrderRow& order, int step, const std::vector<int>& ad, const std::vector<int>& time, int64_t start);
// Paid out: at the template's last step, nothing owed, no countdown.
void PayOut(OrderRow& order, size_t steps);
// What the clock did since the order was stored: a cash step whose rule
// says so, and the phone's step 1, fail when their countdown ends with
// videos owed; the phone's step 2 times out into step 3. True when it
// changed.
bool Settle(OrderRow& order, const ServerRules& rules, int64_t now);
// As the game reads it, with the seconds left by the server's clock.
nlohmann::ordered_json Record(const OrderRow& order, int64_t now);

// A watched video (a paid claim): one less owed in every open order's step.
void CountVideo(StoreSession& s, const ServerRules& rules, int64_t playerId, int64_t now);

// The login's countDownList: for each offer its order not paid out, else
// its last paid one, and the phone order, made at the player's first login.
std::string CountDownList(StoreSession& s, const PlayerCall& c, const PlayerRecord& p);

// A text the player entered (an account, a name, an address), trimmed of
// white space at both ends; none when it holds a control character or more
// than `maxChars` characters once trimmed.
std::optional<std::string> CleanText(std::string_view text, size_t maxChars);

}  // namespace morvelith::server::orders

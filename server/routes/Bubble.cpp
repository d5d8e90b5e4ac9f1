/*
 * Keeps each player's current bubble round in one row, as a mask of taken bubbles and a flag for
 * the extra, and pays claims against it. Page reads the row without a lock and opens the next
 * round once the extra is paid; Claim and ClaimExtra lock the row, pay through Pay, then save the
 * player and the round. Bit positions follow the order of the rules' bubble list and not the
 * bubble ids, so reordering that list changes what stored masks mean.
 */
#include "server/routes/Bubble.h"

#include <algorithm>

#include "server/GameService.h"
#include "server/Money.h"

namespace morvelith::server::bubble {
namespace {

using nlohmann::ordered_json;
using records::RewardPaid;

const StoreTables kTables{
    "bubbles",
    {"CREATE TABLE IF NOT EXISTS bubble_rounds(player_id BIGINT PRIMARY KEY REFERENCES players(id),"
     " round INTEGER NOT NULL, taken BIGINT NOT NULL, extra_paid INTEGER NOT NULL, updated_ms BIGINT NOT NULL)"}};

// The player's round: which bubbles of the rules' list are taken (bit i is
// bubble i) and whether its extra was paid.
struct Round {
    // 0 stands for a player without a row; stored rounds start at 1.
    int64_t round = 0;
    uint64_t taken = 0;
    bool extraPaid = false;
};

std::optional<Round> Read(StoreSession& s, int64_t playerId, bool lock) {
    SqlRows rows =
        lock ? s.Query("SELECT round, taken, extra_paid FROM bubble_rounds WHERE player_id = $1 FOR UPDATE", {playerId})
             : s.Query("SELECT round, taken, extra_paid FROM bubble_rounds WHERE player_id = $1", {playerId});
    if (rows.empty()) return std::nullopt;
    return Round{rows[0].Int(0), static_cast<uint64_t>(rows[0].Int(1)), rows[0].Int(2) != 0};
}

// FOR UPDATE has nothing to lock while the row is missing, so the first claim inserts it and reads
// again with the lock. If two first claims meet, the conflict clause lets the second go on with
// the row already there.
Round Locked(StoreSession& s, const PlayerCall& c, int64_t playerId) {
    if (auto r = Read(s, playerId, true)) return *r;
    s.Execute("INSERT INTO bubble_rounds(player_id, round, taken, extra_paid, updated_ms) VALUES($1, 1, 0, 0, $2)"
              " ON CONFLICT(player_id) DO NOTHING",
              {playerId, c.now});
    return *Read(s, playerId, true);
}

void Write(StoreSession& s, int64_t playerId, const Round& r, int64_t now) {
    s.Execute("UPDATE bubble_rounds SET taken = $1, extra_paid = $2, updated_ms = $3 WHERE player_id = $4",
              {static_cast<int64_t>(r.taken), int64_t{r.extraPaid}, now, playerId});
}

// Three bubbles give (1 << 3) - 1 = 7, bits 0 to 2; the shift is defined only for lists shorter
// than 64.
uint64_t All(const ServerRules& rules) { return (uint64_t{1} << rules.bubbles.size()) - 1; }

// Pays a bubble (or the extra) cut to what is left of today's cap; refused
// once nothing is left.
double Pay(PlayerCall& c, PlayerRecord& p, const BubbleRule& b) {
    RollDay(p, c.now);
    const bool money = b.type == 1;
    int64_t amount = money ? c.rules.LocalMoney(p.country, b.amount) : b.amount;
    const int64_t left = money ? MoneyLeftToday(p, c) : GoldLeftToday(p, c);
    // With 7 left and bubbles of 5 and 8, the first pays 5, the second min(8, 2) = 2, and a third
    // is refused here.
    if (left == 0) throw Refusal{money ? GameService::kDailyMoneyLimit : GameService::kDailyGoldLimit};
    if (left != LimitRules::kNoCap) amount = std::min(amount, left);
    Credit(p, c.now, money ? amount : 0, money ? 0 : amount);
    return money ? Money::ToJson(amount) : static_cast<double>(amount);
}

}  // namespace

ordered_json Page(StoreSession& s, const PlayerCall& c, const PlayerRecord& p) {
    Round r = Read(s, p.id, false).value_or(Round{});
    if (r.extraPaid) {
        // The round was completed: the page starts the next one, once
        // however many pages are asked for at the same moment.
        s.Execute("UPDATE bubble_rounds SET round = round + 1, taken = 0, extra_paid = 0, updated_ms = $1"
                  " WHERE player_id = $2 AND round = $3",
                  {c.now, p.id, r.round});
        // Read again instead of reset in memory: another request may have opened the round first,
        // and a claim may already stand in it.
        r = Read(s, p.id, false).value_or(Round{});
    }
    ordered_json page = ordered_json::array();
    for (size_t i = 0; i < c.rules.bubbles.size(); ++i)
        page.push_back(records::Bubble(c.rules, p.country, c.rules.bubbles[i], (r.taken >> i & 1) ? 1 : 0));
    return page;
}

RewardPaid Claim(StoreSession& s, PlayerCall& c, PlayerRecord& p, int64_t bubbleId) {
    const auto& bubbles = c.rules.bubbles;
    auto it = std::find_if(bubbles.begin(), bubbles.end(), [&](const BubbleRule& b) { return b.id == bubbleId; });
    if (it == bubbles.end()) throw Refusal{"unknown bubble"};
    const uint64_t bit = uint64_t{1} << (it - bubbles.begin());
    Round r = Locked(s, c, p.id);
    RewardPaid paid;
    paid.model = records::Bubble(c.rules, p.country, *it, 1);
    if ((r.taken & bit) || r.extraPaid) return paid;  // taken: the unchanged balances
    paid.bonusNum = Pay(c, p, *it);
    paid.video = true;
    s.SavePlayer(p);
    // Marked only after Pay has returned, so a claim refused at the cap leaves the bubble untaken.
    r.taken |= bit;
    Write(s, p.id, r, c.now);
    return paid;
}

RewardPaid ClaimExtra(StoreSession& s, PlayerCall& c, PlayerRecord& p) {
    Round r = Locked(s, c, p.id);
    if (r.extraPaid) return {};
    // Masked, so bits beyond the current list do not block the extra.
    if ((r.taken & All(c.rules)) != All(c.rules)) throw Refusal{"bubbles not all taken"};
    RewardPaid paid;
    paid.bonusNum = Pay(c, p, c.rules.bubbleExtra);
    s.SavePlayer(p);
    r.extraPaid = true;
    Write(s, p.id, r, c.now);
    return paid;
}

}  // namespace morvelith::server::bubble

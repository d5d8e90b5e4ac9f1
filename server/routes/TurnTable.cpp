/*
 * Runs the prize wheel and the bonus boxes that a player's spins unlock. A spin uses up one of the
 * granted spins and stores its prize as pending in the player's row; ClaimPrize later credits it
 * and clears it. Boxes depend on the number of spins made, and a row per claimed box keeps each
 * from being paid twice. Code that changes the player's row first reads it with a row lock, so
 * spins and claims of one player run one after another. Areas come from a debug queue in memory,
 * then the rules' script, then a weighted draw.
 */
#include "server/routes/TurnTable.h"

#include <cmath>
#include <deque>
#include <mutex>

#include "server/Money.h"

namespace morvelith::server::turntable {
namespace {

using nlohmann::ordered_json;
using namespace records;

// These numbers are stored in pending_type and sent to the client, so changing them would change
// the meaning of prizes already pending. The code tests only for kGold; any other type is handled
// as money.
enum BonusType { kMoney = 1, kGold = 2 };
enum : uint64_t { kStreamSpin = 3 };

constexpr Member kAreaId = Member::Int("areaId");
constexpr Member kBonusNum = Member::Number("bonusNum");
constexpr Member kBonusType = Member::Int("bonusType");

// The CHECK backs up Spin's refusal at zero spins, and the primary key of turntable_boxes allows
// one claim per player and box. IF NOT EXISTS leaves an existing table as it is, so editing a
// column here does not change a database already in use.
const StoreTables kTables{
    "turntable",
    {"CREATE TABLE IF NOT EXISTS turntable_players(player_id BIGINT PRIMARY KEY REFERENCES players(id),"
     " granted INTEGER NOT NULL, spins_left INTEGER NOT NULL CHECK(spins_left >= 0),"
     " pending_area INTEGER NOT NULL DEFAULT 0, pending_type INTEGER NOT NULL DEFAULT 0,"
     " pending_amount BIGINT NOT NULL DEFAULT 0, updated_ms BIGINT NOT NULL)",
     "CREATE TABLE IF NOT EXISTS turntable_boxes(player_id BIGINT NOT NULL REFERENCES players(id),"
     " box_id INTEGER NOT NULL, claimed_ms BIGINT NOT NULL, PRIMARY KEY(player_id, box_id))"}};

// Areas /debug/turntable queued for the next spins of this process.
struct Script {
    std::mutex mutex;
    std::deque<int> areas;
};
// One queue for the whole process, not per player: whichever player spins next takes the front
// area.
Script& DebugAreas() {
    static Script script;
    return script;
}
// Reading and removing share one lock, so two spins cannot take the same entry. The queue is
// outside the database, so rolling back a spin does not put its area back.
std::optional<int> NextDebugArea() {
    Script& s = DebugAreas();
    std::lock_guard lock(s.mutex);
    if (s.areas.empty()) return std::nullopt;
    int area = s.areas.front();
    s.areas.pop_front();
    return area;
}

// A player's row: spins and the pending prize (area 0: none).
struct Table {
    int granted = 0, left = 0;
    int area = 0, type = 0;
    int64_t amount = 0;  // money in minor units, or gold
    // With 5 granted and 3 left, 2 spins are made. The same 2 is the zero-based number of the next
    // spin.
    int Made() const { return granted - left; }
};

// With `lock`, the row stays held until the transaction ends, as a read followed by Write needs.
// Both queries must select the columns in the order of the indexes used below.
std::optional<Table> Read(StoreSession& s, int64_t playerId, bool lock) {
    SqlRows rows =
        lock ? s.Query("SELECT granted, spins_left, pending_area, pending_type, pending_amount FROM turntable_players"
                       " WHERE player_id = $1 FOR UPDATE",
                       {playerId})
             : s.Query("SELECT granted, spins_left, pending_area, pending_type, pending_amount FROM turntable_players"
                       " WHERE player_id = $1",
                       {playerId});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows[0];
    return Table{static_cast<int>(r.Int(0)), static_cast<int>(r.Int(1)), static_cast<int>(r.Int(2)),
                 static_cast<int>(r.Int(3)), r.Int(4)};
}

// The row held for this transaction, made with the rules' spins for a
// player who has none yet.
Table Locked(StoreSession& s, const PlayerCall& c, int64_t playerId) {
    if (auto t = Read(s, playerId, true)) return *t;
    // $2 fills both granted and spins_left, so a new player has made no spins. If another request
    // inserted the row in the meantime, this does nothing, and the second read takes the values
    // actually stored.
    s.Execute("INSERT INTO turntable_players(player_id, granted, spins_left, updated_ms) VALUES($1, $2, $2, $3)"
              " ON CONFLICT(player_id) DO NOTHING",
              {playerId, int64_t{c.rules.turntableSpins}, c.now});
    return *Read(s, playerId, true);
}

// Replaces the whole pending prize and leaves granted alone, so Made() rises exactly as spins_left
// falls. Pass a Table read under the lock, or a concurrent spin could be overwritten.
void Write(StoreSession& s, int64_t playerId, const Table& t, int64_t now) {
    s.Execute("UPDATE turntable_players SET spins_left = $1, pending_area = $2, pending_type = $3,"
              " pending_amount = $4, updated_ms = $5 WHERE player_id = $6",
              {int64_t{t.left}, int64_t{t.area}, int64_t{t.type}, t.amount, now, playerId});
}

// Area (1-6) of the player's spin number `made`: the debug script, the
// rules' script, else a draw by weight (0 or less: never), the same for
// the same seed, player and spin.
int PickArea(const PlayerCall& c, int64_t playerId, int made) {
    if (auto area = NextDebugArea()) return *area;
    const auto& script = c.rules.turntableScript;
    // A script of three areas covers spins 0, 1 and 2; the player's fourth spin is the first one
    // drawn.
    if (static_cast<size_t>(made) < script.size()) return script[static_cast<size_t>(made)];
    const auto& wheel = c.rules.turntable;
    double total = 0;
    for (const auto& t : wheel) total += std::max(0.0, t.weight);
    constexpr size_t kSteps = 1'000'000'000;
    // Scales the draw to a point along the total weight. For weights 1, 0 and 3 a draw of one half
    // gives 2.0; subtracting 1, 0 and 3 leaves 1, 1 and -2, so area 3 is picked.
    double at = static_cast<double>(c.rules.Draw(kStreamSpin, playerId, made, kSteps)) / kSteps * total;
    for (size_t i = 0; i < wheel.size(); ++i) {
        at -= std::max(0.0, wheel[i].weight);
        // Strictly below zero, so that a draw of exactly 0 passes over a leading area of weight 0.
        if (at < 0) return static_cast<int>(i) + 1;
    }
    for (size_t i = wheel.size(); i-- > 0;)  // rounding at the very top
        if (wheel[i].weight > 0) return static_cast<int>(i) + 1;
    // Reached only when no area has a positive weight.
    return 1;
}

// The area's prize: money in the player's currency, gold whole.
int64_t Prize(const PlayerCall& c, const PlayerRecord& p, const TurntableRule& t) {
    if (t.bonusType == kGold) return std::llround(t.bonusRate);
    // Rounded because a product such as 0.29 * 100 falls just under 29 in floating point, and
    // cutting it off would lose a minor unit.
    return c.rules.LocalMoney(p.country, std::llround(t.bonusRate * 100));
}

const TurntableExtraRule* Box(const ServerRules& r, int64_t id) {
    for (const auto& e : r.turntableExtras)
        if (e.id == id) return &e;
    return nullptr;
}

bool Claimed(StoreSession& s, int64_t playerId, int64_t boxId) {
    return !s.Query("SELECT 1 FROM turntable_boxes WHERE player_id = $1 AND box_id = $2", {playerId, boxId}).empty();
}

// A box the player's spins have reached; refused otherwise.
const TurntableExtraRule& Reached(StoreSession& s, const PlayerCall& c, int64_t playerId, int64_t boxId) {
    const TurntableExtraRule* box = Box(c.rules, boxId);
    if (!box) throw Refusal{"unknown box"};
    Spins spins = PlayerSpins(s, c, playerId);
    // A box's id is also the number of spins it needs: with 10 granted and 8 left, 2 are made, and
    // box 3 is refused.
    if (spins.granted - spins.left < box->id) throw Refusal{"box not reached yet"};
    return *box;
}

// State 1 marks a claimed box, 0 one not claimed. rewardBase goes to LocalMoney as it is, while
// Prize first multiplies its rate by 100.
ordered_json ExtraRecord(const PlayerCall& c, const PlayerRecord& p, const TurntableExtraRule& box, int state) {
    return TurnTableExtra(box.id, state, c.rules.LocalMoney(p.country, box.rewardBase));
}

}  // namespace

const Schema kTurnTable = Schema::Request("vesk.CGMessage.B.CGTurnTable", {});
const Schema kTurnTableReply = Schema::Reply("vesk.GCMessage.B.GCTurnTable",
                                             {&kSurplusTurntableNum, &kAreaId, &kBonusNum, &kCurrentGold, &kBonusType});

// Nothing is credited here, so the gold in the reply is the balance without the new prize.
ordered_json Spin(StoreSession& s, PlayerCall& c) {
    // The row lock orders the player's spins; the balances are only read.
    PlayerRecord p = Resolve(s, c, false);
    Table t = Locked(s, c, p.id);
    // Refused before an area is picked, so a refused spin takes nothing from the debug queue.
    if (t.left <= 0) throw Refusal{"no spins left"};
    // Made() is read before the decrement below, which makes the first spin number 0.
    const int area = PickArea(c, p.id, t.Made());
    const TurntableRule& rule = c.rules.turntable[static_cast<size_t>(area) - 1];
    t.left -= 1;
    t.area = area;
    t.type = rule.bonusType;
    t.amount = Prize(c, p, rule);  // pending: replaces a prize not claimed
    Write(s, p.id, t, c.now);
    return ReplyObject(kTurnTableReply)
        .Set(kSurplusTurntableNum, t.left)
        .Set(kAreaId, area)
        .Set(kBonusNum, t.type == kGold ? static_cast<double>(t.amount) : Money::ToJson(t.amount))
        .Set(kCurrentGold, p.gold)
        .Set(kBonusType, t.type)
        .Json();
}

HttpReply DebugScript(ServerCall& call) {
    // With exceptions off, malformed text gives a discarded value; it is not an object and ends in
    // the 400 below.
    auto doc = nlohmann::json::parse(call.request.body, nullptr, false);
    auto it = doc.is_object() ? doc.find("areas") : doc.end();
    bool ok = it != doc.end() && it->is_array();
    std::deque<int> areas;
    for (size_t i = 0; ok && i < it->size(); ++i) {
        const auto& a = (*it)[i];
        // The range is tested on 64 bits before narrowing: 4294967297 would otherwise become 1 as
        // an int.
        ok = a.is_number_integer() && a.get<int64_t>() >= 1 && a.get<int64_t>() <= 6;
        if (ok) areas.push_back(a.get<int>());
    }
    HttpReply r;
    if (!ok) {
        r.status = 400;
        r.logResult = "areas must be a list of areas 1 to 6";
        r.body = nlohmann::json{{"error", r.logResult}}.dump();
        return r;
    }
    Script& script = DebugAreas();
    std::lock_guard lock(script.mutex);
    // Replaces what was still queued, and only once the whole list has passed; an empty list
    // clears the queue.
    script.areas = std::move(areas);
    // Reads the shared queue, still under the lock, because the local list has been moved from.
    r.body = nlohmann::json{{"areas", script.areas}}.dump();
    r.logResult = "ok";
    return r;
}

// A player without a row is shown the rules' full number of spins, but no row is made; that is
// left to the first spin.
Spins PlayerSpins(StoreSession& s, const PlayerCall& c, int64_t playerId) {
    if (auto t = Read(s, playerId, false)) return {t->granted, t->left};
    return {c.rules.turntableSpins, c.rules.turntableSpins};
}

// Follows the order of the rules and fetches the claimed ids in one query instead of one per box.
// The list is returned as JSON text.
std::string ExtraList(StoreSession& s, const PlayerCall& c, const PlayerRecord& p) {
    SqlRows claimed = s.Query("SELECT box_id FROM turntable_boxes WHERE player_id = $1", {p.id});
    ordered_json list = ordered_json::array();
    for (const auto& box : c.rules.turntableExtras) {
        int state = 0;
        for (const SqlRow& r : claimed)
            if (r.Int(0) == box.id) state = 1;
        list.push_back(ExtraRecord(c, p, box, state));
    }
    return list.dump();
}

RewardPaid ClaimPrize(StoreSession& s, PlayerCall& c, PlayerRecord& p) {
    // Locked, so that of two claims at once the second waits and then finds area 0, which pays
    // nothing.
    std::optional<Table> t = Read(s, p.id, true);
    if (!t || t->area == 0) return {};  // none pending, or paid already
    Credit(p, c.now, t->type == kGold ? 0 : t->amount, t->type == kGold ? t->amount : 0);
    s.SavePlayer(p);
    // Built before the fields are cleared below, since it takes the amount from them.
    RewardPaid paid{t->type == kGold ? static_cast<double>(t->amount) : Money::ToJson(t->amount), true, {}, {}};
    t->area = t->type = 0;
    t->amount = 0;
    Write(s, p.id, *t, c.now);
    return paid;
}

// Only shows the amount: nothing is credited or recorded, and the flag after the amount is false.
RewardPaid ShowBox(StoreSession& s, PlayerCall& c, const PlayerRecord& p, int64_t boxId) {
    const TurntableExtraRule& box = Reached(s, c, p.id, boxId);
    if (Claimed(s, p.id, box.id)) throw Refusal{"box already claimed"};
    return {Money::ToJson(c.rules.LocalMoney(p.country, box.rewardBase)), false, {}, {}};
}

RewardPaid ClaimBox(StoreSession& s, PlayerCall& c, PlayerRecord& p, int64_t boxId) {
    const TurntableExtraRule& box = Reached(s, c, p.id, boxId);
    // A repeated claim is answered with amount 0 and the box marked claimed, where ShowBox refuses
    // it.
    if (Claimed(s, p.id, box.id)) return {0, false, {}, ExtraRecord(c, p, box, 1)};
    const int64_t reward = c.rules.LocalMoney(p.country, box.rewardBase);
    Credit(p, c.now, reward, 0);
    s.SavePlayer(p);
    // The record that stops a second payment. It goes through the same session as the credit, so
    // the two must stay in one transaction.
    s.Execute("INSERT INTO turntable_boxes(player_id, box_id, claimed_ms) VALUES($1, $2, $3)",
              {p.id, int64_t{box.id}, c.now});
    return {Money::ToJson(reward), true, {}, ExtraRecord(c, p, box, 1)};
}

}  // namespace morvelith::server::turntable

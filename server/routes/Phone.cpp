#include "server/routes/Phone.h"

#include <algorithm>

namespace morvelith::server::phone {
namespace {

using orders::OrderRow;

constexpr int64_t kDayMs = 24LL * 3600 * 1000;
constexpr size_t kMaxAddressChars = 128;
enum : uint64_t { kStreamRanking = 4 };

// The offer runs from the first login's server day (UTC) for the rules'
// number of days, as the game's "NEW_USER_PHONE_TIME" counts them.
bool Ended(const PlayerCall& c, const PlayerRecord& p) {
    return c.now / kDayMs >= p.createdMs / kDayMs + c.rules.phoneDurationDays;
}

std::string Address(std::string_view text, const char* member) {
    std::optional<std::string> clean = orders::CleanText(text, kMaxAddressChars);
    if (!clean || clean->empty()) throw Refusal{std::string("invalid ") + member};
    return *clean;
}

// A step on: a better place in the queue, never above the first.
void Climb(OrderRow& o, const PlayerCall& c, int64_t playerId) {
    const auto& fall = c.rules.phone.rankingFall;
    if (fall.empty()) return;
    int drop = fall[c.rules.Draw(kStreamRanking, playerId, o.ranking, fall.size())];
    o.ranking = std::max(1, o.ranking - drop);
}

}  // namespace

Answer Next(StoreSession& s, PlayerCall& c, const PlayerRecord& p, int64_t step, std::string_view addr,
            std::string_view name, std::string_view phoneNum) {
    std::optional<OrderRow> o = orders::Live(s, p.id, orders::kPhoneCashId, true);
    if (!o) throw Refusal{"no phone order"};
    if (Ended(c, p)) throw Refusal{"the phone offer has ended"};
    bool changed = orders::Settle(*o, c.rules, c.now);
    if (step != o->step) throw Refusal{"stale phone step"};
    const PhoneRule& rule = c.rules.phone;
    bool moved = false, restarted = false;
    if (o->type == orders::kPhoneFail) {
        orders::StartStep(*o, 1, rule.ad, rule.time, c.now);
        o->type = orders::kPhone;
        moved = restarted = true;
    } else if (o->step == 0) {
        std::string a = Address(addr, "addr"), n = Address(name, "name"), ph = Address(phoneNum, "phoneNum");
        if (o->ad == 0) {
            s.Execute(
                "INSERT INTO phone_addresses(player_id, addr, name, phone, updated_ms) VALUES($1, $2, $3, $4, $5)"
                " ON CONFLICT(player_id) DO UPDATE SET addr = excluded.addr, name = excluded.name,"
                " phone = excluded.phone, updated_ms = excluded.updated_ms",
                {p.id, a, n, ph, c.now});
            orders::StartStep(*o, 1, rule.ad, rule.time, c.now);
            moved = true;
        }
    } else if (o->ad == 0 && o->step >= 1 && o->step <= 3) {
        if (o->step == 2) o->ad = rule.ad[2];  // another round of videos, the same countdown
        else orders::StartStep(*o, 2, rule.ad, rule.time, c.now);
        moved = true;
    }
    // Every step on climbs the queue; starting a failed step again does not.
    if (moved && !restarted) Climb(*o, c, p.id);
    if (changed || moved) orders::Save(s, *o, c.now);
    return {o, moved};
}

Answer Detail(StoreSession& s, PlayerCall& c, const PlayerRecord& p) {
    std::optional<OrderRow> o = orders::Live(s, p.id, orders::kPhoneCashId, true);
    if (!o) return {};
    if (orders::Settle(*o, c.rules, c.now)) orders::Save(s, *o, c.now);
    return {o, true};
}

}  // namespace morvelith::server::phone

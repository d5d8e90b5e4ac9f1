/*
 * Finds or creates the player a request speaks for, and keeps the balances and the day's counters.
 * Resolve hands over to DevicePlayer when the request carries id 0; both leave the found id in the
 * call. Credit checks both limits before it changes anything, then rolls the day, so new amounts
 * never land on an older day's totals.
 */
#include "server/routes/Player.h"

#include "server/GameService.h"
#include "server/Money.h"

namespace morvelith::server {
namespace {

constexpr int64_t kDayMs = 24LL * 3600 * 1000;

PlayerRecord FreshPlayer(const PlayerCall& c) {
    PlayerRecord p;
    p.deviceKey = c.deviceKey;
    p.country = c.rules.newPlayerCountry;
    p.gold = c.rules.newPlayerGold;
    p.cash = c.rules.LocalMoney(p.country, c.rules.newPlayerCashBase);
    p.createdMs = p.updatedMs = c.now;
    p.day = c.now / kDayMs;
    return p;
}

}  // namespace

PlayerRecord DevicePlayer(StoreSession& s, PlayerCall& c, bool lock) {
    std::optional<PlayerRecord> p = s.FindPlayerByDevice(c.deviceKey, lock);
    if (!p) {
        // Asked only when no player was found, so a known device is never refused here.
        if (c.gate && !c.gate->Admit(c.address, c.now)) throw Refusal{GameService::kTooManyNewPlayers};
        p = s.FindOrCreatePlayer(FreshPlayer(c));
    }
    c.playerId = p->id;
    return *p;
}

PlayerRecord Resolve(StoreSession& s, PlayerCall& c, bool lock) {
    if (c.userId == 0) return DevicePlayer(s, c, lock);
    std::optional<PlayerRecord> p = s.FindPlayerById(c.userId, lock);
    if (!p || p->deviceKey != c.deviceKey) throw Refusal{GameService::kUnknownPlayer};
    c.playerId = p->id;
    return *p;
}

void RollDay(PlayerRecord& p, int64_t now) {
    if (p.day == now / kDayMs) return;
    p.day = now / kDayMs;
    p.moneyToday = p.goldToday = 0;
}

// Does not roll the day itself: call RollDay first, or an older day's total is taken off. A local
// cap of 500 with 620 paid gives 0.
int64_t MoneyLeftToday(const PlayerRecord& p, const PlayerCall& c) {
    int64_t cap = c.rules.limits.dailyMoneyBase;
    if (cap == LimitRules::kNoCap) return LimitRules::kNoCap;
    return std::max<int64_t>(0, c.rules.LocalMoney(p.country, cap) - p.moneyToday);
}

int64_t GoldLeftToday(const PlayerRecord& p, const PlayerCall& c) {
    int64_t cap = c.rules.limits.dailyGold;
    if (cap == LimitRules::kNoCap) return LimitRules::kNoCap;
    return std::max<int64_t>(0, cap - p.goldToday);
}

void Credit(PlayerRecord& p, int64_t now, int64_t cash, int64_t gold) {
    // Compares with the limit less the amount, as adding first could overflow.
    if (p.cash > Money::kMaxMinor - cash || p.gold > INT32_MAX - gold) throw Refusal{GameService::kBalanceLimit};
    RollDay(p, now);
    p.cash += cash;
    p.gold += gold;
    p.moneyToday += cash;
    p.goldToday += gold;
    p.updatedMs = now;
}

}  // namespace morvelith::server

#include "server/routes/Level.h"

#include <algorithm>
#include <climits>

#include "server/GameService.h"
#include "server/Money.h"
#include "server/routes/Records.h"

namespace morvelith::server::level {
namespace {

using nlohmann::ordered_json;
using namespace records;

enum RewardType { kCash = 1, kCoin = 2, kShowExtra = 7 };
enum : uint64_t { kStreamPass = 1, kStreamGift = 2 };
constexpr int64_t kMaxId = 1'000'000;    // ids of rewards, shop items, levels
constexpr int64_t kMaxGold = INT32_MAX;  // gold travels as a 32-bit int

constexpr Member kUnclaimedRed = Member::Money("unclaimedRed");
// For a gift, the number of passed levels: one gift per passed level.
constexpr Member kRewardId = Member::Int("id", 0, kMaxId);
constexpr Member kRewardType = Member::Int("operateType", kCash, kShowExtra).Required();
constexpr Member kModel = Member::Record("model", &kBubbleModel);
// Money for a cash claim, gold for a gift.
constexpr Member kBonusNum = Member::Number("bonusNum");
constexpr Member kExtraReward = Member::Record("ExtraReward", &kBTurnTableExtra);
constexpr Member kShopId = Member::Int("shopId", 0, kMaxId);
constexpr Member kResult = Member::Bool("result");

ordered_json Balances(const PlayerRecord& p, int operateType, double bonus) {
    // No bubble model: the client would replace its own with it.
    return ReplyObject(kReceiveRewardReply)
        .SetMoney(kSumCash, p.cash)
        .Set(kCurrentGold, p.gold)
        .Set(kOperateType, operateType)
        .Set(kBonusNum, bonus)
        .Json();
}

// The level-pass money offered and not yet claimed: paid once.
ordered_json ClaimPass(StoreSession& s, PlayerCall& c, PlayerRecord& p) {
    if (p.pendingPass == 0) return Balances(p, kCash, 0.0);
    if (p.cash > Money::kMaxMinor - p.pendingPass) throw Refusal{GameService::kBalanceLimit};
    // Offered within today's cap (or yesterday's): paid as offered.
    int64_t paid = p.pendingPass;
    RollDay(p, c.now);
    p.cash += paid;
    p.moneyToday += paid;
    p.pendingPass = 0;
    p.passesPaid += 1;
    p.updatedMs = c.now;
    s.SavePlayer(p);
    return Balances(p, kCash, Money::ToJson(paid));
}

// The gift of the next passed level, when the app says it passed it and
// the player's pace allows it.
ordered_json ClaimGift(StoreSession& s, PlayerCall& c, PlayerRecord& p, int64_t passedLevels) {
    if (p.giftsPaid >= passedLevels) return Balances(p, kCoin, 0.0);
    const LimitRules& l = c.rules.limits;
    int64_t allowed = l.maxLevel;
    if (l.minLevelMs > 0) allowed = std::min(allowed, std::max<int64_t>(0, c.now - p.createdMs) / l.minLevelMs);
    if (p.giftsPaid >= allowed) throw Refusal{GameService::kAheadOfPace};
    RollDay(p, c.now);
    int64_t left = GoldLeftToday(p, c);
    if (left == 0) throw Refusal{GameService::kDailyGoldLimit};
    const auto& list = c.rules.giftGold;
    int64_t gold = list[c.rules.Draw(kStreamGift, p.id, p.giftsPaid, list.size())];
    if (left != LimitRules::kNoCap) gold = std::min(gold, left);
    if (p.gold > kMaxGold - gold) throw Refusal{GameService::kBalanceLimit};
    p.gold += gold;
    p.goldToday += gold;
    p.giftsPaid += 1;
    p.updatedMs = c.now;
    s.SavePlayer(p);
    return Balances(p, kCoin, static_cast<double>(gold));
}

}  // namespace

const Schema kGamePass = Schema::Request("CGGamePass", {});
const Schema kGamePassReply = Schema::Reply("GCGamePass", {&kUnclaimedRed});
const Schema kReceiveReward = Schema::Request("CGReceiveReward", {&kRewardId, &kRewardType});
const Schema kReceiveRewardReply =
    Schema::Reply("GCReceiveReward", {&kSumCash, &kCurrentGold, &kOperateType, &kModel, &kBonusNum, &kExtraReward});
const Schema kGainProp = Schema::Request("CGGainProp", {&kShopId});
const Schema kGainPropReply = Schema::Reply("GCGainProp", {&kCurrentGold, &kSumCash, &kResult});

ordered_json GamePass(StoreSession& s, PlayerCall& c) {
    // One pending amount at a time: asking again offers the same amount. Only
    // drawing a new one needs the row lock; a repeated offer is a plain read.
    PlayerRecord p = Resolve(s, c, false);
    if (p.pendingPass == 0) p = Resolve(s, c, true);
    if (p.pendingPass == 0) {
        const LimitRules& l = c.rules.limits;
        if (l.passCooldownMs > 0 && p.passesDrawn > 0 && c.now - p.passDrawnMs < l.passCooldownMs)
            throw Refusal{GameService::kPassCooldown};
        RollDay(p, c.now);
        int64_t left = MoneyLeftToday(p, c);
        if (left == 0) throw Refusal{GameService::kDailyMoneyLimit};
        const auto& list = c.rules.passAmountsBase;
        size_t i = c.rules.Draw(kStreamPass, p.id, p.passesDrawn, list.size());
        p.pendingPass = c.rules.LocalMoney(p.country, list[i]);
        if (left != LimitRules::kNoCap) p.pendingPass = std::min(p.pendingPass, left);
        p.passesDrawn += 1;
        p.passDrawnMs = p.updatedMs = c.now;
        s.SavePlayer(p);
    }
    return ReplyObject(kGamePassReply).SetMoney(kUnclaimedRed, p.pendingPass).Json();
}

ordered_json ReceiveReward(StoreSession& s, PlayerCall& c) {
    int type = static_cast<int>(c.body.Int(kRewardType));
    if (type != kCash && type != kCoin) throw Refusal{GameService::kNotAvailable};
    PlayerRecord p = Resolve(s, c, true);
    return type == kCash ? ClaimPass(s, c, p) : ClaimGift(s, c, p, c.body.Int(kRewardId));
}

ordered_json GainProp(StoreSession& s, PlayerCall& c) {
    auto price = c.rules.shopPrices.find(static_cast<int>(c.body.Int(kShopId)));
    if (price == c.rules.shopPrices.end()) throw Refusal{"invalid shopId"};
    PlayerRecord p = Resolve(s, c, true);
    bool bought = p.gold >= price->second;
    if (bought) {
        p.gold -= price->second;
        p.updatedMs = c.now;
        s.SavePlayer(p);
    }
    return ReplyObject(kGainPropReply).Set(kCurrentGold, p.gold).SetMoney(kSumCash, p.cash).Set(kResult, bought).Json();
}

}  // namespace morvelith::server::level

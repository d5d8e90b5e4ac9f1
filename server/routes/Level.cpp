#include "server/routes/Level.h"

#include <algorithm>

#include "server/GameService.h"
#include "server/Money.h"
#include "server/routes/Bubble.h"
#include "server/routes/Orders.h"
#include "server/routes/Records.h"
#include "server/routes/TurnTable.h"

namespace morvelith::server::level {
namespace {

using nlohmann::ordered_json;
using namespace records;

enum RewardType {
    kCash = 1,
    kCoin = 2,
    kBubble = 3,
    kBubbleAccumulate = 4,
    kTurntable = 5,
    kTurntableAccumulate = 6,
    kShowExtra = 7
};
enum : uint64_t { kStreamPass = 1, kStreamGift = 2 };
constexpr int64_t kMaxId = 1'000'000;    // ids of rewards, shop items, levels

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

// The level-pass money offered and not yet claimed: paid once.
RewardPaid ClaimPass(StoreSession& s, PlayerCall& c, PlayerRecord& p) {
    if (p.pendingPass == 0) return {};
    // Offered within today's cap (or yesterday's): paid as offered.
    const int64_t paid = p.pendingPass;
    Credit(p, c.now, paid, 0);
    p.pendingPass = 0;
    p.passesPaid += 1;
    s.SavePlayer(p);
    return {Money::ToJson(paid), true, {}, {}};
}

// The gift of the next passed level, when the app says it passed it and
// the player's pace allows it.
RewardPaid ClaimGift(StoreSession& s, PlayerCall& c, PlayerRecord& p, int64_t passedLevels) {
    if (p.giftsPaid >= passedLevels) return {};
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
    Credit(p, c.now, 0, gold);
    p.giftsPaid += 1;
    s.SavePlayer(p);
    // Claimed after its video since the gift window shows one first.
    return {static_cast<double>(gold), true, {}, {}};
}

RewardPaid Claim(StoreSession& s, PlayerCall& c, PlayerRecord& p, int type, int64_t id) {
    switch (type) {
        case kCash: return ClaimPass(s, c, p);
        case kCoin: return ClaimGift(s, c, p, id);
        case kBubble: return bubble::Claim(s, c, p, id);
        case kBubbleAccumulate: return bubble::ClaimExtra(s, c, p);
        case kTurntable: return turntable::ClaimPrize(s, c, p);
        case kTurntableAccumulate: return turntable::ClaimBox(s, c, p, id);
        default: return turntable::ShowBox(s, c, p, id);
    }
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
    const int type = static_cast<int>(c.body.Int(kRewardType));
    PlayerRecord p = Resolve(s, c, true);
    RewardPaid paid = Claim(s, c, p, type, c.body.Int(kRewardId));
    // No message reports a watched video: a paid claim stands for one.
    if (paid.video && c.rules.claimsCountAsVideos) orders::CountVideo(s, c.rules, p.id, c.now);
    // A model only when the claim was a bubble's: the client replaces its own with it.
    ReplyObject out(kReceiveRewardReply);
    out.SetMoney(kSumCash, p.cash).Set(kCurrentGold, p.gold).Set(kOperateType, type);
    if (paid.model) out.Set(kModel, std::move(*paid.model));
    out.Set(kBonusNum, paid.bonusNum);
    if (paid.extra) out.Set(kExtraReward, std::move(*paid.extra));
    return out.Json();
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

#pragma once
// The records that replies of several route families carry, each made from
// its schema, and the members those replies share.
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServerRules.h"
#include "server/routes/Schema.h"

namespace morvelith::server::records {

inline constexpr Member kId = Member::Int("id");
inline constexpr Member kSumCash = Member::Money("sumCash");
inline constexpr Member kCurrentGold = Member::Int("currentGold");
inline constexpr Member kOperateType = Member::Int("operateType");
inline constexpr Member kSurplusTurntableNum = Member::Int("surplusTurntableNum");
inline constexpr Member kHasRedPacket = Member::Bool("hasRedPacket");
inline constexpr Member kSurplusBubbleCount = Member::Int("surplusBubbleCount");

extern const Schema kLoopDownModel;
extern const Schema kBubbleModel;
extern const Schema kBTurnTableExtra;
extern const Schema kBCashModel;
extern const Schema kBTurntableModel;
extern const Schema kPhoneModel;
extern const Schema kLoopModel;
extern const Schema kCountryModel;
extern const Schema kPayTypeModel;

using nlohmann::ordered_json;

// An order (cash or phone prize) as the game shows it: its offer, step,
// videos still owed, the countdown's start (0: none) and seconds left.
ordered_json LoopDown(int cashId, int step, int ad, int64_t st, int surplus, int type);

// `amount`: money (type 1, minor units) or gold (type 2).
ordered_json Bubble(const ServerRules& r, int country, const BubbleRule& b, int status);
ordered_json TurnTableExtra(int id, int state, int64_t rewardMinor);
// A cash-out offer; `cost` is money for a money offer, gold for a gold one.
ordered_json CashOffer(int cashId, const CashOfferRule& o, int64_t amountMinor);
ordered_json Turntable(const TurntableRule& t);
ordered_json Phone(int level, const std::vector<int>& ad, const std::vector<int>& time);
ordered_json Loop(int cashId, const std::vector<int>& ad, const std::vector<int>& time);
ordered_json Country(const CountryRule& c);
// A pay type as the rules keep it, member by member.
ordered_json PayType(const ordered_json& kept);

// What a reward claim paid, for the reward reply: the amount (money as its
// decimal, or gold), whether it counts as a watched video for the open
// orders, and the records the reply carries.
struct RewardPaid {
    double bonusNum = 0;
    bool video = false;
    std::optional<ordered_json> model;  // BubbleModel
    std::optional<ordered_json> extra;  // BTurnTableExtra
};

}  // namespace morvelith::server::records

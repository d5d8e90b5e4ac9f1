/*
 * Builds the JSON records that replies carry, each through a ReplyObject bound to one Schema. The
 * same Member constant stands in the schema's list and in the Set call, so a member's name and
 * kind are written down once. Money arrives here in minor units, or in a rule's base amount for
 * bubbles, and leaves as a decimal.
 */
#include "server/routes/Records.h"

#include "server/Money.h"

namespace morvelith::server::records {
namespace {

constexpr Member kType = Member::Int("type");
constexpr Member kOrderAd = Member::Int("ad");
constexpr Member kSt = Member::Long("st");
constexpr Member kSurplus = Member::Int("surplus");
// A Number and not Money, because the same member carries money or gold depending on the record's
// type; Bubble does the conversion itself. The cost member below is a Number for the same reason.
constexpr Member kAmount = Member::Number("amount");
constexpr Member kStatus = Member::Int("status");
constexpr Member kState = Member::Int("state");
constexpr Member kReward = Member::Money("reward");
constexpr Member kCashId = Member::Int("cashId");
constexpr Member kCashType = Member::Int("cashType");
constexpr Member kCashAmount = Member::Money("cashAmount");
constexpr Member kCost = Member::Number("cost");
constexpr Member kAuto = Member::Int("auto");
constexpr Member kNaturalOn = Member::Int("naturalOn");
constexpr Member kBonusType = Member::Int("bonusType");
constexpr Member kBonusRate = Member::Number("bonusRate");
constexpr Member kWeight = Member::Number("weight");
constexpr Member kIcon = Member::Text("icon");
constexpr Member kLevel = Member::Int("level");
constexpr Member kAd = Member::List("ad");
constexpr Member kTime = Member::List("time");
constexpr Member kParities = Member::Int("parities");
constexpr Member kCountryCode = Member::Text("countryCode");
constexpr Member kCurrencySymbol = Member::Text("currencySymbol");
constexpr Member kCountryId = Member::Int("countryId");
constexpr Member kPayType = Member::Text("payType");
constexpr Member kPayPlatform = Member::Text("payPlatform");
constexpr Member kBankCode = Member::Text("bankCode");
constexpr Member kOn = Member::Text("on");
constexpr Member kPayeeName = Member::Text("payeeName");
constexpr Member kPayeePhone = Member::Text("payeePhone");
constexpr Member kPhoneAreaCode = Member::Text("phoneAreaCode");
constexpr Member kAccount = Member::Text("account");
constexpr Member kPayeeAccountType = Member::Text("payeeAccountType");
constexpr Member kPayeeBankBranch = Member::Text("payeeBankBranch");
constexpr Member kCheckDigit = Member::Text("checkDigit");
constexpr Member kPayeeDocumentId = Member::Text("payeeDocumentId");

}  // namespace

// The schemas keep pointers to the members, so those must live as long as the schemas do. Being
// constexpr, the members are ready before any of these is built at startup. The extern
// declarations in the header give these const objects external linkage, which a const at namespace
// scope lacks by default.
const Schema kLoopDownModel =
    Schema::Reply("LoopDownModel", {&kCashId, &kId, &kOrderAd, &kSt, &kSurplus, &kType});
const Schema kBubbleModel = Schema::Reply("BubbleModel", {&kId, &kType, &kAmount, &kStatus});
const Schema kBTurnTableExtra = Schema::Reply("BTurnTableExtra", {&kId, &kState, &kReward});
const Schema kBCashModel =
    Schema::Reply("BCashModel", {&kId, &kCashId, &kCashType, &kCashAmount, &kCost, &kAuto, &kNaturalOn});
const Schema kBTurntableModel =
    Schema::Reply("BTurntableModel", {&kId, &kBonusType, &kBonusRate, &kWeight, &kIcon});
const Schema kPhoneModel = Schema::Reply("PhoneModel", {&kLevel, &kAd, &kTime});
const Schema kLoopModel = Schema::Reply("LoopModel", {&kCashId, &kAd, &kTime});
const Schema kCountryModel = Schema::Reply("CountryModel", {&kId, &kParities, &kCountryCode, &kCurrencySymbol});
const Schema kPayTypeModel = Schema::Reply(
    "PayTypeModel", {&kId, &kCountryId, &kPayType, &kPayPlatform, &kBankCode, &kOn, &kPayeeName, &kPayeePhone,
                     &kPhoneAreaCode, &kAccount, &kPayeeAccountType, &kPayeeBankBranch, &kCheckDigit,
                     &kPayeeDocumentId});

// The order's step goes out under "id"; the offer it belongs to is told by cashId alone.
ordered_json LoopDown(int cashId, int step, int ad, int64_t st, int surplus, int type) {
    return ReplyObject(kLoopDownModel)
        .Set(kCashId, cashId)
        .Set(kId, step)
        .Set(kOrderAd, ad)
        .Set(kSt, st)
        .Set(kSurplus, surplus)
        .Set(kType, type)
        .Json();
}

ordered_json Bubble(const ServerRules& r, int country, const BubbleRule& b, int status) {
    // For type 1 the rule's base amount is first turned into the country's currency, then into a
    // decimal. For other types the number goes out as it is, so 50 gold is 50.0; the cast gives
    // both branches one type.
    double amount = b.type == 1 ? Money::ToJson(r.LocalMoney(country, b.amount)) : static_cast<double>(b.amount);
    return ReplyObject(kBubbleModel).Set(kId, b.id).Set(kType, b.type).Set(kAmount, amount).Set(kStatus, status).Json();
}

ordered_json TurnTableExtra(int id, int state, int64_t rewardMinor) {
    // SetMoney takes the minor units as they are, so the caller must not convert the reward
    // beforehand.
    return ReplyObject(kBTurnTableExtra).Set(kId, id).Set(kState, state).SetMoney(kReward, rewardMinor).Json();
}

ordered_json CashOffer(int cashId, const CashOfferRule& o, int64_t amountMinor) {
    // Converted once, as it serves as cashAmount and, for cashType 1, as the cost too.
    double amount = Money::ToJson(amountMinor);
    return ReplyObject(kBCashModel)
        .Set(kId, cashId)
        .Set(kCashId, cashId)
        .Set(kCashType, o.cashType)
        .Set(kCashAmount, amount)
        .Set(kCost, o.cashType == 1 ? amount : static_cast<double>(o.costGold))
        .Set(kAuto, o.autoPay)
        .Set(kNaturalOn, o.naturalOn)
        .Json();
}

ordered_json Turntable(const TurntableRule& t) {
    return ReplyObject(kBTurntableModel)
        .Set(kId, t.id)
        .Set(kBonusType, t.bonusType)
        .Set(kBonusRate, t.bonusRate)
        .Set(kWeight, t.weight)
        .Set(kIcon, t.icon)
        .Json();
}

ordered_json Phone(int level, const std::vector<int>& ad, const std::vector<int>& time) {
    return ReplyObject(kPhoneModel).Set(kLevel, level).Set(kAd, ad).Set(kTime, time).Json();
}

ordered_json Loop(int cashId, const std::vector<int>& ad, const std::vector<int>& time) {
    return ReplyObject(kLoopModel).Set(kCashId, cashId).Set(kAd, ad).Set(kTime, time).Json();
}

ordered_json Country(const CountryRule& c) {
    return ReplyObject(kCountryModel)
        .Set(kId, c.id)
        .Set(kParities, c.parities)
        .Set(kCountryCode, c.countryCode)
        .Set(kCurrencySymbol, c.currencySymbol)
        .Json();
}

// Walks the schema and not the kept record: the reply has exactly the schema's members in the
// schema's order, and extra ones in the kept record are dropped. A schema member the kept record
// lacks makes at() throw, so a pay type must be complete before it gets here.
ordered_json PayType(const ordered_json& kept) {
    ReplyObject out(kPayTypeModel);
    for (const Member* m : kPayTypeModel.members) out.Set(*m, kept.at(std::string(m->name)));
    return out.Json();
}

}  // namespace morvelith::server::records

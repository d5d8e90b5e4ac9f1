/*
 * Turns a player's money or gold into orders that move through timed steps until they are paid
 * out. Cash picks the operation from operateType and hands the phone prize's steps to the phone
 * module, Payment pays an automatic money offer out in one request, and DebugOrder puts an order
 * into a chosen state. Place, Shown and Payment settle the live order against the clock before
 * judging it, so a step that has run out counts as failed. Only a new order is charged; a failed
 * one goes on under its old id and charge.
 */
#include "server/routes/Cashout.h"

#include <optional>
#include <string>

#include "server/routes/Orders.h"
#include "server/routes/Phone.h"
#include "server/routes/Records.h"

namespace morvelith::server::cashout {
namespace {

using nlohmann::ordered_json;
using orders::OrderRow;
using namespace records;

enum CashType { kPlace = 0, kPhoneCash = 1, kLookDetail = 2, kCashNext = 3, kPhoneNext = 4, kPhoneDetail = 5 };
enum PayResult { kPaid = 1, kAccountError = 2, kNotEnough = 3, kOther = 4 };

// Characters the game lets a player enter; the byte caps hold them in any
// script (four bytes a character at most).
constexpr size_t kMaxAccountChars = 64;
constexpr size_t kMaxAddressChars = 128;

constexpr Member kCashType = Member::Int("operateType", kPlace, kPhoneDetail).Required();
// 4 * 64 = 256 bytes is the outer cap, while Clean counts characters: 300 ASCII letters break the
// first limit, 65 only the second.
constexpr Member kAccount = Member::Text("account", 4 * kMaxAccountChars);
constexpr Member kCashId = Member::Int("cashId");
// The address members are read for kPhoneNext alone and go to phone::Next as sent, without passing
// through Clean.
constexpr Member kAddr = Member::Text("addr", 4 * kMaxAddressChars);
constexpr Member kName = Member::Text("name", 4 * kMaxAddressChars);
constexpr Member kPhoneNum = Member::Text("phoneNum", 4 * kMaxAddressChars);
constexpr Member kPayeeName = Member::Text("payeeName", 4 * kMaxAccountChars);
constexpr Member kPayType = Member::Int("payType");
constexpr Member kPayeePhone = Member::Text("payeePhone", 4 * kMaxAccountChars);
constexpr Member kPayeeAccountType = Member::Text("payeeAccountType", 4 * kMaxAccountChars);
constexpr Member kPayeeBankBranch = Member::Text("payeeBankBranch", 4 * kMaxAccountChars);
constexpr Member kCheckDigit = Member::Text("checkDigit", 4 * kMaxAccountChars);
constexpr Member kPayeeDocumentId = Member::Text("payeeDocumentId", 4 * kMaxAccountChars);

constexpr Member kOrder = Member::Record("order", &kLoopDownModel);
constexpr Member kResult = Member::Bool("result");
constexpr Member kRanking = Member::Int("draw_phone_ranking");
// Shares its wire name with kResult but is a PayResult number, not a boolean; the two belong to
// different replies.
constexpr Member kPayResult = Member::Int("result");
constexpr Member kTip = Member::Text("tip");

// /debug/order: the order of an offer (cashId 0: the phone order) put at a
// step, with videos owed, a countdown and a type.
constexpr Member kDebugCashId = Member::Int("cashId", 0, 1000).Required();
// 4 is only the outer bound; DebugOrder also checks the step against the length of the offer's own
// list.
constexpr Member kDebugStep = Member::Int("step", 0, 4);
constexpr Member kDebugAd = Member::Int("ad", 0, 1000);
// At most 316224000 seconds, so the later multiplication by 1000 stays far inside 64 bits.
constexpr Member kDebugCountdown = Member::Long("countdownSeconds", 0, 10LL * 366 * 24 * 3600);
constexpr Member kDebugType = Member::Int("type", orders::kCash, orders::kCashTrue);

// The payee members of a payment, in the order the table stores them, with
// the pay type's flag of the same name and the tip when it is asked for
// and missing.
struct PayInput {
    const Member* member;
    const char* missing;
};
// Account must stay first, because Place fills values[0] directly. A new entry also needs its
// column and parameter in SavePayee, which binds the values by position.
constexpr PayInput kPayInputs[] = {
    {&kAccount, "account missing"},
    {&kPayeeName, "payee name missing"},
    {&kPayeePhone, "payee phone missing"},
    {&kPayeeAccountType, "account type missing"},
    {&kPayeeBankBranch, "bank branch missing"},
    {&kCheckDigit, "check digit missing"},
    {&kPayeeDocumentId, "document id missing"},
};
constexpr size_t kPayInputCount = std::size(kPayInputs);

struct Payee {
    int64_t payType = 0;        // 0: an account typed in for a /b/cash order
    std::string values[kPayInputCount];
};

// Ids count from 1, so cashId 1 is cashOffers[0]. 0 is refused here, which keeps the phone order
// out of the offer paths.
const CashOfferRule& OfferOf(const ServerRules& r, int64_t cashId) {
    if (cashId < 1 || cashId > static_cast<int64_t>(r.cashOffers.size())) throw Refusal{"invalid cashId"};
    return r.cashOffers[static_cast<size_t>(cashId) - 1];
}

// Refuses text that CleanText rejects, naming the member in the notice. Empty text passes, since
// the callers answer it differently: Place throws, Payment replies with the tip of the missing
// input.
std::string Clean(const PlayerCall& c, const Member& m, size_t maxChars) {
    std::optional<std::string> t = orders::CleanText(c.body.Text(m), maxChars);
    if (!t) throw Refusal{"invalid " + std::string(m.name)};
    return *t;
}

// Kept, never logged: what the order pays to.
void SavePayee(StoreSession& s, int64_t orderId, const Payee& p, int64_t now) {
    // One row per order: applying again for a failed order overwrites every payee column, so
    // nothing of the earlier payee is left behind.
    s.Execute(
        "INSERT INTO order_payees(order_id, pay_type, account, payee_name, payee_phone, payee_account_type,"
        " payee_bank_branch, check_digit, payee_document_id, updated_ms) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"
        " ON CONFLICT(order_id) DO UPDATE SET pay_type = excluded.pay_type, account = excluded.account,"
        " payee_name = excluded.payee_name, payee_phone = excluded.payee_phone,"
        " payee_account_type = excluded.payee_account_type, payee_bank_branch = excluded.payee_bank_branch,"
        " check_digit = excluded.check_digit, payee_document_id = excluded.payee_document_id,"
        " updated_ms = excluded.updated_ms",
        {orderId, p.payType, p.values[0], p.values[1], p.values[2], p.values[3], p.values[4], p.values[5], p.values[6],
         now});
}

// Without an order the member is left out of the reply, but the balances are still sent. The queue
// place goes out for the phone order only.
ordered_json CashReply(const PlayerCall& c, const PlayerRecord& p, int op, bool result, const OrderRow* order) {
    ReplyObject out(kBCashReply);
    if (order) out.Set(kOrder, orders::Record(*order, c.now));
    out.SetMoney(kSumCash, p.cash).Set(kCurrentGold, p.gold).Set(kOperateType, op).Set(kResult, result);
    if (order && order->cashId == orders::kPhoneCashId) out.Set(kRanking, order->ranking);
    return out.Json();
}

// What an offer costs the player, in money or gold.
struct Cost {
    int64_t cash = 0, gold = 0;
};
// At most one of the two amounts is set. A money offer is converted to the player's country; a
// gold offer of 5000 gives {0, 5000}, whatever the country.
Cost CostOf(const PlayerCall& c, const PlayerRecord& p, const CashOfferRule& offer) {
    if (offer.cashType == 1) return {c.rules.LocalMoney(p.country, offer.amountBase), 0};
    return {0, offer.costGold};
}

// Both balances are checked before either changes, so false leaves the record as it was. The
// change is in memory only: the caller must save the player.
bool Charge(PlayerRecord& p, const Cost& cost, int64_t now) {
    if (p.cash < cost.cash || p.gold < cost.gold) return false;
    p.cash -= cost.cash;
    p.gold -= cost.gold;
    p.updatedMs = now;
    return true;
}

// A money offer is paid out once; a gold one may be bought again.
bool PaidOut(StoreSession& s, const PlayerRecord& p, int cashId, const CashOfferRule& offer) {
    return offer.cashType == 1 && orders::LastPaid(s, p.id, cashId).has_value();
}

ordered_json Place(StoreSession& s, PlayerCall& c, PlayerRecord& p) {
    const int cashId = static_cast<int>(c.body.Int(kCashId));
    const CashOfferRule& offer = OfferOf(c.rules, cashId);
    Payee payee;
    payee.values[0] = Clean(c, kAccount, kMaxAccountChars);
    if (payee.values[0].empty()) throw Refusal{"invalid account"};
    std::optional<OrderRow> live = orders::Live(s, p.id, cashId, true);
    // The outcome is not saved by itself: a failed order is stored by the restart below, and for
    // any other the stored row stays as it was.
    if (live) orders::Settle(*live, c.rules, c.now);
    if (live && live->type == orders::kFail) {
        // Applied for again: from step 0, paid for the first time.
        orders::StartStep(*live, 0, offer.ad, offer.time, c.now);
        live->type = orders::kCash;
        orders::Save(s, *live, c.now);
        SavePayee(s, live->id, payee, c.now);
        return CashReply(c, p, kPlace, true, &*live);
    }
    const Cost cost = CostOf(c, p, offer);
    // Charge must stand last: it changes the balance, and the short circuit keeps it from running
    // when an order is open or the offer was already paid out.
    if (live || PaidOut(s, p, cashId, offer) || !Charge(p, cost, c.now)) return CashReply(c, p, kPlace, false, nullptr);
    s.SavePlayer(p);
    OrderRow o;
    o.cashId = cashId;
    orders::StartStep(o, 0, offer.ad, offer.time, c.now);
    // Insert comes before SavePayee, which needs the order's id. The amounts charged are stored
    // with the order.
    orders::Insert(s, p.id, o, c.now, cost.cash, cost.gold);
    SavePayee(s, o.id, payee, c.now);
    return CashReply(c, p, kPlace, true, &o);
}

// The order an offer's details show: the one not paid out, else the last
// paid one.
std::optional<OrderRow> Shown(StoreSession& s, PlayerCall& c, const PlayerRecord& p, int cashId) {
    std::optional<OrderRow> o = orders::Live(s, p.id, cashId, true);
    if (!o) o = orders::LastPaid(s, p.id, cashId);
    if (!o) throw Refusal{"no order of this offer"};
    // Written back only when settling changed something, so just looking at an order can store its
    // failure.
    if (orders::Settle(*o, c.rules, c.now)) orders::Save(s, *o, c.now);
    return o;
}

// One step on: when the step's videos are done or its countdown is over; a
// step asking no videos only when its countdown is over.
bool MayAdvance(const OrderRow& o, const CashOfferRule& offer, int64_t now) {
    const size_t step = static_cast<size_t>(o.step);
    if (step >= offer.ad.size()) return true;  // the template has fewer steps now
    // An endMs of 0 means no countdown, which must not be taken for one long over.
    const bool over = o.endMs > 0 && now >= o.endMs;
    // offer.ad is what the step asks for, o.ad what is still owed. A step asking 0 videos with
    // 7200 seconds therefore waits out its time, though nothing is owed; with no countdown either,
    // it passes at once.
    if (offer.ad[step] == 0) return o.endMs == 0 || over;
    return o.ad == 0 || over;
}

ordered_json Next(StoreSession& s, PlayerCall& c, const PlayerRecord& p) {
    const int cashId = static_cast<int>(c.body.Int(kCashId));
    const CashOfferRule& offer = OfferOf(c.rules, cashId);
    // Shown throws when there is no order, so the result can be dereferenced. It has also settled
    // the order, so one that has just failed no longer has type kCash and does not move.
    OrderRow o = *Shown(s, c, p, cashId);
    const bool moved = o.type == orders::kCash && MayAdvance(o, offer, c.now);
    if (moved) {
        const int next = o.step + 1;
        // With five steps, going on from step 4 gives 5, past the end of the list, so the order is
        // paid out instead of started on a step without rules.
        if (static_cast<size_t>(next) >= offer.ad.size()) orders::PayOut(o, offer.ad.size());
        else orders::StartStep(o, next, offer.ad, offer.time, c.now);
        orders::Save(s, o, c.now);
    }
    return CashReply(c, p, kCashNext, moved, &o);
}

ordered_json PhoneReply(const PlayerCall& c, const PlayerRecord& p, int op, const phone::Answer& a) {
    return CashReply(c, p, op, a.result, a.order ? &*a.order : nullptr);
}

// An empty tip is left out of the reply, which is how the successful payment passes it.
ordered_json PayReply(const PlayerRecord& p, int result, const std::string& tip, const OrderRow* order,
                      int64_t now) {
    ReplyObject out(kBPaymentReply);
    out.SetMoney(kSumCash, p.cash).Set(kCurrentGold, p.gold).Set(kPayResult, result);
    if (order) out.Set(kOrder, orders::Record(*order, now));
    if (!tip.empty()) out.Set(kTip, tip);
    return out.Json();
}

// The id alone is not enough: a pay type of another country gives null, and Payment refuses it
// like an unknown id. The pointer leads into the rules and is not owned by the caller.
const ordered_json* PayTypeOf(const ServerRules& r, int64_t id, int country) {
    for (const ordered_json& t : r.payTypes)
        if (t.at("id") == id && t.at("countryId") == country) return &t;
    return nullptr;
}

}  // namespace

const Schema kBCash = Schema::Request("CGBCash", {&kCashType, &kAccount, &kCashId, &kAddr, &kName, &kPhoneNum});
const Schema kBCashReply =
    Schema::Reply("GCBCash", {&kOrder, &kSumCash, &kCurrentGold, &kOperateType, &kResult, &kRanking});
const Schema kBPayment =
    Schema::Request("CGBPayment", {&kAccount, &kCashId, &kPayeeName, &kPayType, &kPayeePhone, &kPayeeAccountType,
                                   &kPayeeBankBranch, &kCheckDigit, &kPayeeDocumentId});
const Schema kBPaymentReply = Schema::Reply("GCBPayment", {&kSumCash, &kCurrentGold, &kPayResult, &kOrder, &kTip});
const Schema kDebugOrder =
    Schema::Request("DebugOrder", {&kDebugCashId, &kDebugStep, &kDebugAd, &kDebugCountdown, &kDebugType});
const Schema kDebugOrderReply = Schema::Reply("DebugOrder", {&kOrder});

ordered_json Cash(StoreSession& s, PlayerCall& c) {
    const int op = static_cast<int>(c.body.Int(kCashType));
    PlayerRecord p = Resolve(s, c, true);
    switch (op) {
        case kPlace: return Place(s, c, p);
        case kLookDetail: {
            // Called for its refusal alone; without it cashId 0 would reach Shown and bring up the
            // phone order as if it were an offer's.
            OfferOf(c.rules, c.body.Int(kCashId));
            std::optional<OrderRow> o = Shown(s, c, p, static_cast<int>(c.body.Int(kCashId)));
            return CashReply(c, p, op, true, &*o);
        }
        case kCashNext: return Next(s, c, p);
        case kPhoneNext:
            // Here cashId carries the phone step the app believes it is on, not an offer. A step
            // that is no longer current is refused, so a double tap cannot skip one.
            return PhoneReply(c, p, op,
                              phone::Next(s, c, p, c.body.Int(kCashId), c.body.Text(kAddr), c.body.Text(kName),
                                          c.body.Text(kPhoneNum)));
        case kPhoneDetail: return PhoneReply(c, p, op, phone::Detail(s, c, p));
        default: return CashReply(c, p, op, false, nullptr);  // PhoneCash: the game never asks it
    }
}

ordered_json Payment(StoreSession& s, PlayerCall& c) {
    PlayerRecord p = Resolve(s, c, true);
    const int cashId = static_cast<int>(c.body.Int(kCashId));
    const CashOfferRule& offer = OfferOf(c.rules, cashId);
    const ordered_json* type = PayTypeOf(c.rules, c.body.Int(kPayType), p.country);
    if (!type) throw Refusal{"invalid payType"};
    Payee payee;
    payee.payType = c.body.Int(kPayType);
    for (size_t i = 0; i < kPayInputCount; ++i) {
        // Cleaned before the flag is looked at, so malformed text is refused even in a field this
        // pay type does not ask for, while well-formed text there is simply dropped.
        std::string value = Clean(c, *kPayInputs[i].member, kMaxAccountChars);
        // Only what the pay type asks for is kept.
        if (type->at(kPayInputs[i].member->name) == "1") payee.values[i] = std::move(value);
    }
    // From here on a refusal is an ordinary reply with a result code, a tip and the unchanged
    // balances; the malformed requests above throw instead.
    if (offer.cashType != 1 || offer.autoPay != 1) return PayReply(p, kOther, "offer not paid by pay type", nullptr, c.now);
    if (type->at("on") != "1") return PayReply(p, kOther, "pay type closed", nullptr, c.now);
    // Checked after the offer and the pay type, so nobody is asked to complete inputs for a
    // payment that is closed anyway. The first gap in table order gives the tip: with only the
    // bank branch left empty, it is "bank branch missing".
    for (size_t i = 0; i < kPayInputCount; ++i)
        if (type->at(kPayInputs[i].member->name) == "1" && payee.values[i].empty())
            return PayReply(p, kAccountError, kPayInputs[i].missing, nullptr, c.now);
    std::optional<OrderRow> live = orders::Live(s, p.id, cashId, true);
    if (live) orders::Settle(*live, c.rules, c.now);
    // Thanks to the settling above, an order whose step ran out as failed may be paid here; any
    // other live order blocks the payment, so an offer never has two open at once through this
    // path.
    if (live && live->type != orders::kFail) return PayReply(p, kOther, "order already open", nullptr, c.now);
    if (PaidOut(s, p, cashId, offer)) return PayReply(p, kOther, "offer already paid out", nullptr, c.now);
    OrderRow o;
    if (live) {
        // A failed order applied for again: paid for when it was placed.
        o = *live;
        orders::PayOut(o, offer.ad.size());
        orders::Save(s, o, c.now);
    } else {
        const Cost cost = CostOf(c, p, offer);
        // The last check, since it takes the cost from the record; each earlier return leaves the
        // balance alone.
        if (!Charge(p, cost, c.now)) return PayReply(p, kNotEnough, "balance too low", nullptr, c.now);
        s.SavePlayer(p);
        o.cashId = cashId;
        // The step count places the order on the template's last step: an offer of three steps is
        // shown at step 2, as if it had walked there.
        orders::PayOut(o, offer.ad.size());
        orders::Insert(s, p.id, o, c.now, cost.cash, cost.gold);
    }
    SavePayee(s, o.id, payee, c.now);
    return PayReply(p, kPaid, "", &o, c.now);
}

ordered_json DebugOrder(StoreSession& s, PlayerCall& c) {
    PlayerRecord p = Resolve(s, c, true);
    const int cashId = static_cast<int>(c.body.Int(kDebugCashId));
    const bool phone = cashId == orders::kPhoneCashId;
    // The condition also guards the call: OfferOf would refuse the phone order's cashId 0.
    const std::vector<int>& ad = phone ? c.rules.phone.ad : OfferOf(c.rules, cashId).ad;
    const std::vector<int>& time = phone ? c.rules.phone.time : OfferOf(c.rules, cashId).time;
    std::optional<OrderRow> o = orders::Live(s, p.id, cashId, true);
    // Remembered now because o is filled in below; at the end it decides between inserting a new
    // row and saving the old one.
    const bool made = !o;
    if (made) {
        o = phone ? orders::NewPhoneOrder(c.rules.phone, c.now) : OrderRow{};
        o->cashId = cashId;
        if (!phone) orders::StartStep(*o, 0, ad, time, c.now);
    }
    // The step goes first: StartStep sets videos and countdown from the rules, and the explicit
    // values below then replace them.
    if (c.body.Has(kDebugStep)) {
        const int64_t step = c.body.Int(kDebugStep);
        if (step >= static_cast<int64_t>(ad.size())) throw Refusal{"invalid step"};
        orders::StartStep(*o, static_cast<int>(step), ad, time, c.now);
    }
    if (c.body.Has(kDebugAd)) o->ad = static_cast<int>(c.body.Int(kDebugAd));
    if (c.body.Has(kDebugCountdown)) {
        const int64_t seconds = c.body.Int(kDebugCountdown);
        o->startMs = c.now;
        // 60 seconds become now + 60000; 0 removes the countdown, since endMs 0 means there is
        // none.
        o->endMs = seconds > 0 ? c.now + seconds * 1000 : 0;
    }
    if (c.body.Has(kDebugType)) {
        const int type = static_cast<int>(c.body.Int(kDebugType));
        const bool phoneType = type == orders::kPhone || type == orders::kPhoneFail;
        // Phone types fit only the phone order and cash types only an offer's, so cashId 0 with
        // kCash is refused. Nothing has been stored by then.
        if (phone != phoneType) throw Refusal{"invalid type"};
        o->type = type;
    }
    // Stored with a cost of 0, because an order made here is never charged to the player.
    if (made) orders::Insert(s, p.id, *o, c.now, 0, 0);
    else orders::Save(s, *o, c.now);
    return ReplyObject(kDebugOrderReply).Set(kOrder, orders::Record(*o, c.now)).Json();
}

}  // namespace morvelith::server::cashout

#include "server/routes/Domestic.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <optional>
#include <string_view>

#include "server/GameService.h"
#include "server/Money.h"
#include "server/routes/Records.h"

namespace morvelith::server::domestic {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using namespace records;

enum : uint64_t { kStreamEnvelope = 101, kStreamGoldList = 102, kStreamBubble = 103 };
enum WithdrawalKind : int64_t { kMoneyWithdrawal = 1, kGoldWithdrawal = 2 };
constexpr int64_t kDayMs = 24LL * 3600 * 1000;
constexpr int64_t kMaxGold = INT32_MAX;  // gold travels as a 32-bit int
// The same withdrawal sent again within this time is its reply lost, not a
// second withdrawal.
constexpr int64_t kRepeatMs = 60'000;
constexpr size_t kMaxFormChars = 64;

// Notices.
constexpr const char* kNoEnvelope = "no red envelope yet, try again later";
constexpr const char* kNoNewGold = "no new gold yet, try again later";
constexpr const char* kNoBubbles = "no bubbles left today";
constexpr const char* kNoBubbleYet = "no bubble yet, try again later";
constexpr const char* kInvalidUseCount = "invalid useCount";
// A refused withdrawal's TIP.
constexpr const char* kNeedName = "enter your real name (at most 64 characters)";
constexpr const char* kNeedAccount = "enter your payment account (at most 64 characters)";
constexpr const char* kNeedPhone = "enter a mobile number of 11 digits";
constexpr const char* kAmountNotOffered = "this amount cannot be withdrawn";
constexpr const char* kBalanceTooLow = "balance too low for this withdrawal";

// Requests. Form fields may be long on the wire; what a withdrawal keeps is
// checked by its handler, which answers a TIP.
constexpr Member kCurrentPassedId = Member::Int("currentPassedID");  // the game sends -1; not read
constexpr Member kCashNum = Member::Number("cashNum");
constexpr Member kAliPayAccount = Member::Text("aliPayAccount");
constexpr Member kPhoneNumber = Member::Text("phoneNumber");
constexpr Member kRealName = Member::Text("realName");
constexpr Member kCashId = Member::Int("cashId", 1, 1);
constexpr Member kAccount = Member::Text("account");
constexpr Member kClientGold = Member::Long("currentGold");  // the game's own count: not trusted, not read
constexpr Member kUseCount = Member::Int("useCount", 0, INT32_MAX);

// Replies.
constexpr Member kRedMoney = Member::Money("redMoney");
constexpr Member kIsIndulge = Member::Bool("isIndulge");
constexpr Member kUuid = Member::Text("uuid");
constexpr Member kRecordCashNum = Member::Int("cashNum");
constexpr Member kCreateTime = Member::Text("createTime");
constexpr Member kIsCash = Member::Bool("isCash");
constexpr Member kSurplusCash = Member::Money("surplusCash");
// The game takes it as a whole number; the gold withdrawal leaves it out.
constexpr Member kGoldSurplusCash = Member::Int("surplusCash");
constexpr Member kTip = Member::Text("TIP");
constexpr Member kResult = Member::Bool("result");
constexpr Member kGoldPieces = Member::List("goldList");
constexpr Member kGold = Member::Int("gold");

// Each player's row appears with the first payment; until then the state
// is its defaults. Every writer holds the player's row first.
const StoreTables kTables{
    "domestic",
    {"CREATE TABLE IF NOT EXISTS domestic_players(player_id BIGINT PRIMARY KEY REFERENCES players(id),"
     " envelopes_paid BIGINT NOT NULL, envelope_paid_ms BIGINT NOT NULL,"
     " gold_list TEXT NOT NULL, gold_lists_issued BIGINT NOT NULL, gold_list_ms BIGINT NOT NULL,"
     " bubble_day BIGINT NOT NULL, bubbles_left BIGINT NOT NULL CHECK(bubbles_left >= 0),"
     " bubbles_claimed BIGINT NOT NULL, bubble_ms BIGINT NOT NULL)",
     "CREATE TABLE IF NOT EXISTS domestic_withdrawals(id {id}, player_id BIGINT NOT NULL REFERENCES players(id),"
     " uuid TEXT NOT NULL UNIQUE, kind INTEGER NOT NULL, cash_num BIGINT NOT NULL, cost BIGINT NOT NULL,"
     " account TEXT NOT NULL, phone TEXT NOT NULL, real_name TEXT NOT NULL, created_ms BIGINT NOT NULL)",
     "CREATE INDEX IF NOT EXISTS domestic_withdrawals_player ON domestic_withdrawals(player_id, id)"}};

struct State {
    int64_t envelopesPaid = 0, envelopePaidMs = 0;
    std::string goldList;  // JSON text, as the login sends it
    int64_t listsIssued = 0, listMs = 0;
    int64_t bubbleDay = 0, bubblesLeft = 0, bubblesClaimed = 0, bubbleMs = 0;
};

constexpr std::string_view kSelect =
    "SELECT envelopes_paid, envelope_paid_ms, gold_list, gold_lists_issued, gold_list_ms, bubble_day, bubbles_left,"
    " bubbles_claimed, bubble_ms FROM domestic_players WHERE player_id = $1";
const std::string kSelectLocked = std::string(kSelect) + " FOR UPDATE";

State Load(StoreSession& s, const PlayerCall& c, const PlayerRecord& p, bool lock) {
    State st;
    SqlRows rows = s.Query(lock ? kSelectLocked : kSelect, {p.id});
    if (rows.empty()) {
        st.goldList = json(c.rules.goldList).dump();
        st.listMs = p.createdMs;
    } else {
        const SqlRow& r = rows[0];
        st.envelopesPaid = r.Int(0);
        st.envelopePaidMs = r.Int(1);
        st.goldList = r.Text(2);
        st.listsIssued = r.Int(3);
        st.listMs = r.Int(4);
        st.bubbleDay = r.Int(5);
        st.bubblesLeft = r.Int(6);
        st.bubblesClaimed = r.Int(7);
        st.bubbleMs = r.Int(8);
    }
    // Bubbles are counted per server day (UTC), as the daily caps.
    if (int64_t today = c.now / kDayMs; st.bubbleDay != today) {
        st.bubbleDay = today;
        st.bubblesLeft = c.rules.surplusBubbleCount;
    }
    return st;
}

void Save(StoreSession& s, int64_t playerId, const State& st) {
    s.Execute(
        "INSERT INTO domestic_players(player_id, envelopes_paid, envelope_paid_ms, gold_list, gold_lists_issued,"
        " gold_list_ms, bubble_day, bubbles_left, bubbles_claimed, bubble_ms)"
        " VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) ON CONFLICT(player_id) DO UPDATE SET"
        " envelopes_paid = excluded.envelopes_paid, envelope_paid_ms = excluded.envelope_paid_ms,"
        " gold_list = excluded.gold_list, gold_lists_issued = excluded.gold_lists_issued,"
        " gold_list_ms = excluded.gold_list_ms, bubble_day = excluded.bubble_day,"
        " bubbles_left = excluded.bubbles_left, bubbles_claimed = excluded.bubbles_claimed,"
        " bubble_ms = excluded.bubble_ms",
        {playerId, st.envelopesPaid, st.envelopePaidMs, st.goldList, st.listsIssued, st.listMs, st.bubbleDay,
         st.bubblesLeft, st.bubblesClaimed, st.bubbleMs});
}

bool EnvelopeInterval(const PlayerCall& c, const State& st) {
    return st.envelopesPaid == 0 || c.now - st.envelopePaidMs >= c.rules.domestic.envelopeMs;
}

// `p` with today's counters: what look/ad and the login read, and the
// opening pays from.
bool EnvelopeDue(const PlayerCall& c, PlayerRecord p, const State& st) {
    RollDay(p, c.now);
    return EnvelopeInterval(c, st) && MoneyLeftToday(p, c) != 0 && p.cash < Money::kMaxMinor;
}

// A form field as a withdrawal keeps it: trimmed, 1 to 64 characters, no
// control characters (the body's parser has checked its UTF-8).
std::optional<std::string> FormField(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\v\f";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F) return std::nullopt;
        // U+0080..U+009F, the other control characters.
        if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return std::nullopt;
        if ((b & 0xC0) != 0x80) ++chars;
    }
    if (chars > kMaxFormChars) return std::nullopt;
    return std::string(text);
}

// A domestic mobile number of 11 digits, or the placeholders the game's
// forms send in its place ("12345678910" abroad, "00000000" for the tiers).
std::optional<std::string> Phone(std::string_view text) {
    auto phone = FormField(text);
    if (!phone) return std::nullopt;
    if (*phone == "00000000") return phone;
    if (phone->size() != 11 || !std::all_of(phone->begin(), phone->end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    return phone;
}

struct Form {
    std::string account, phone, name;
};

// Null when the form is whole, else the TIP that says what is missing.
const char* ReadForm(const std::string& account, const std::string& phone, const std::string& name, Form& out) {
    auto n = FormField(name);
    if (!n) return kNeedName;
    auto a = FormField(account);
    if (!a) return kNeedAccount;
    auto ph = Phone(phone);
    if (!ph) return kNeedPhone;
    out = {std::move(*a), std::move(*ph), std::move(*n)};
    return nullptr;
}

// The whole units a money withdrawal asks for, when the rules offer them:
// the player's threshold or one of the tiers.
std::optional<int64_t> OfferedAmount(const ServerRules& r, double asked) {
    if (!(asked >= 1 && asked <= 1e9) || asked != std::floor(asked)) return std::nullopt;
    auto units = static_cast<int64_t>(asked);
    const auto& tiers = r.domestic.withdrawalTiers;
    if ((r.cashLimit > 0 && units == r.cashLimit) || std::find(tiers.begin(), tiers.end(), units) != tiers.end())
        return units;
    return std::nullopt;
}

// An order id no one can guess: 32 hexadecimal digits.
std::string NewOrderId() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw StoreError("no random bytes for an order id", false);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

std::optional<std::string> RepeatOf(StoreSession& s, const PlayerCall& c, int64_t playerId, WithdrawalKind kind,
                                    int64_t cashNum, const Form& f) {
    SqlRows rows = s.Query(
        "SELECT uuid FROM domestic_withdrawals WHERE player_id = $1 AND kind = $2 AND cash_num = $3 AND account = $4"
        " AND phone = $5 AND real_name = $6 AND created_ms >= $7 ORDER BY id DESC LIMIT 1",
        {playerId, int64_t{kind}, cashNum, f.account, f.phone, f.name, c.now - kRepeatMs});
    if (rows.empty()) return std::nullopt;
    return rows[0].Text(0);
}

std::string Keep(StoreSession& s, const PlayerCall& c, int64_t playerId, WithdrawalKind kind, int64_t cashNum,
                 int64_t cost, const Form& f) {
    std::string uuid = NewOrderId();
    s.Execute(
        "INSERT INTO domestic_withdrawals(player_id, uuid, kind, cash_num, cost, account, phone, real_name, created_ms)"
        " VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9)",
        {playerId, uuid, int64_t{kind}, cashNum, cost, f.account, f.phone, f.name, c.now});
    return uuid;
}

// Pays `amount` of money (minor units) or gold within today's cap: cut to
// what is left, refused once nothing is (what was asked for waits for
// tomorrow).
void Pay(StoreSession& s, PlayerCall& c, PlayerRecord& p, bool money, int64_t& amount) {
    RollDay(p, c.now);
    const int64_t left = money ? MoneyLeftToday(p, c) : GoldLeftToday(p, c);
    if (amount > 0 && left == 0) throw Refusal{money ? GameService::kDailyMoneyLimit : GameService::kDailyGoldLimit};
    if (left != LimitRules::kNoCap) amount = std::min(amount, left);
    int64_t& balance = money ? p.cash : p.gold;
    if (balance > (money ? Money::kMaxMinor : kMaxGold) - amount) throw Refusal{GameService::kBalanceLimit};
    balance += amount;
    (money ? p.moneyToday : p.goldToday) += amount;
    p.updatedMs = c.now;
    s.SavePlayer(p);
}

// A withdrawal's order id, or the TIP that refuses it.
struct Outcome {
    std::optional<std::string> uuid;
    std::string tip;
};

// Checks the form, then what it asks for (`units`, whole units paid out:
// empty when the rules do not offer it) against the balance it is paid
// from, money or gold; deducts it and keeps the form.
Outcome Withdraw(StoreSession& s, PlayerCall& c, PlayerRecord& p, WithdrawalKind kind, const Member& account,
                 std::optional<int64_t> units) {
    Form f;
    if (const char* tip = ReadForm(c.body.Text(account), c.body.Text(kPhoneNumber), c.body.Text(kRealName), f))
        return {std::nullopt, tip};
    if (!units) return {std::nullopt, kAmountNotOffered};
    if (auto earlier = RepeatOf(s, c, p.id, kind, *units, f)) return {std::move(earlier), {}};
    const bool gold = kind == kGoldWithdrawal;
    int64_t& balance = gold ? p.gold : p.cash;
    const int64_t cost = gold ? c.rules.domestic.goldCashGold : *units * 100;
    if (balance < cost)
        return {std::nullopt, gold ? "not enough gold: " + std::to_string(cost) + " needed" : kBalanceTooLow};
    balance -= cost;
    p.updatedMs = c.now;
    s.SavePlayer(p);
    c.logNote = (gold ? "gold withdrawal " : "withdrawal ") + std::to_string(*units);
    return {Keep(s, c, p.id, kind, *units, cost, f), {}};
}

std::vector<int> Pieces(const std::string& text) {
    json list = json::parse(text, nullptr, false);
    std::vector<int> out;
    if (!list.is_array()) return out;
    for (const auto& v : list)
        if (v.is_number_integer()) out.push_back(v.get<int>());
    return out;
}

}  // namespace

const Schema kLookAd = Schema::Request("vesk.CGLookAd", {&kCurrentPassedId});
const Schema kLookAdReply = Schema::Reply("vesk.GCLookAd", {&kHasRedPacket});
const Schema kCash = Schema::Request("vesk.CGCash", {});
const Schema kCashReply = Schema::Reply("vesk.GCCash", {&kRedMoney, &kSumCash, &kHasRedPacket, &kIsIndulge});
const Schema kCashRecord = Schema::Request("vesk.CGCashRecord", {});
const Schema kCashRecordReply = Schema::Reply("vesk.GCCashRecord", {&kUuid, &kRecordCashNum, &kCreateTime});
const Schema kCashTrigger = Schema::Request("vesk.CGCashTrigger", {&kCashNum, &kAliPayAccount, &kPhoneNumber, &kRealName});
const Schema kCashTriggerReply = Schema::Reply("vesk.GCCashTrigger", {&kIsCash, &kSurplusCash, &kUuid, &kTip});
const Schema kGoldCash = Schema::Request("vesk.CGGoldCash", {&kCashId, &kAccount, &kPhoneNumber, &kRealName});
const Schema kGoldCashReply =
    Schema::Reply("vesk.GCGoldCash", {&kResult, &kIsCash, &kGoldSurplusCash, &kCurrentGold, &kUuid, &kTip});
const Schema kGoldList = Schema::Request("vesk.CGGoldList", {&kClientGold, &kUseCount});
const Schema kGoldListReply = Schema::Reply("vesk.GCGoldList", {&kCurrentGold, &kGoldPieces});
const Schema kBubble = Schema::Request("vesk.CGBubble", {});
const Schema kBubbleReply = Schema::Reply("vesk.GCBubble", {&kCurrentGold, &kSurplusBubbleCount, &kGold});

LoginState ForLogin(StoreSession& s, const PlayerCall& c, const PlayerRecord& p) {
    State st = Load(s, c, p, false);
    return {EnvelopeDue(c, p, st), st.bubblesLeft, std::move(st.goldList)};
}

ordered_json LookAd(StoreSession& s, PlayerCall& c) {
    PlayerRecord p = Resolve(s, c, false);
    return ReplyObject(kLookAdReply).Set(kHasRedPacket, EnvelopeDue(c, p, Load(s, c, p, false))).Json();
}

ordered_json Cash(StoreSession& s, PlayerCall& c) {
    PlayerRecord p = Resolve(s, c, true);
    State st = Load(s, c, p, true);
    if (!EnvelopeInterval(c, st)) throw Refusal{kNoEnvelope};
    const auto& amounts = c.rules.domestic.envelopeAmountsBase;
    int64_t amount = c.rules.LocalMoney(
        p.country, amounts[c.rules.Draw(kStreamEnvelope, p.id, st.envelopesPaid, amounts.size())]);
    Pay(s, c, p, true, amount);
    st.envelopesPaid += 1;
    st.envelopePaidMs = c.now;
    Save(s, p.id, st);
    c.logNote = "envelope " + Money::ToText(amount);
    return ReplyObject(kCashReply)
        .SetMoney(kRedMoney, amount)
        .SetMoney(kSumCash, p.cash)
        .Set(kHasRedPacket, EnvelopeDue(c, p, st))
        .Set(kIsIndulge, false)
        .Json();
}

ordered_json CashRecord(StoreSession& s, PlayerCall& c) {
    PlayerRecord p = Resolve(s, c, false);
    SqlRows rows = s.Query(
        "SELECT uuid, cash_num, created_ms FROM domestic_withdrawals WHERE player_id = $1 ORDER BY id DESC LIMIT 1",
        {p.id});
    ReplyObject out(kCashRecordReply);
    if (rows.empty()) return out.Set(kUuid, "").Set(kRecordCashNum, 0).Set(kCreateTime, "").Json();
    return out.Set(kUuid, rows[0].Text(0)).Set(kRecordCashNum, rows[0].Int(1)).Set(kCreateTime, rows[0].Text(2)).Json();
}

ordered_json CashTrigger(StoreSession& s, PlayerCall& c) {
    PlayerRecord p = Resolve(s, c, true);
    Outcome o = Withdraw(s, c, p, kMoneyWithdrawal, kAliPayAccount, OfferedAmount(c.rules, c.body.Number(kCashNum)));
    ReplyObject out(kCashTriggerReply);
    out.Set(kIsCash, o.uuid.has_value()).SetMoney(kSurplusCash, p.cash);
    if (o.uuid) out.Set(kUuid, std::move(*o.uuid));
    else out.Set(kTip, std::move(o.tip));
    return out.Json();
}

ordered_json GoldCash(StoreSession& s, PlayerCall& c) {
    PlayerRecord p = Resolve(s, c, true);
    Outcome o = Withdraw(s, c, p, kGoldWithdrawal, kAccount, c.rules.domestic.goldCashNum);
    ReplyObject out(kGoldCashReply);
    out.Set(kResult, o.uuid.has_value()).Set(kIsCash, o.uuid.has_value()).Set(kCurrentGold, p.gold);
    if (o.uuid) out.Set(kUuid, std::move(*o.uuid));
    else out.Set(kTip, std::move(o.tip));
    return out.Json();
}

ordered_json GoldList(StoreSession& s, PlayerCall& c) {
    const auto& d = c.rules.domestic;
    // No request names its list: a game whose last reply was lost counts
    // the pieces of the list before, which may be longer than this one.
    size_t longest = c.rules.goldList.size();
    for (const auto& list : d.goldLists) longest = std::max(longest, list.size());
    if (c.body.Int(kUseCount) > static_cast<int64_t>(longest)) throw Refusal{kInvalidUseCount};
    PlayerRecord p = Resolve(s, c, true);
    State st = Load(s, c, p, true);
    std::vector<int> used = Pieces(st.goldList);
    const int64_t useCount = std::min<int64_t>(c.body.Int(kUseCount), static_cast<int64_t>(used.size()));
    // The game drops a piece at most once per its interval, the first as
    // the list arrives: a count ahead of that is not the game's.
    if (d.goldPieceMs > 0 && useCount > 1 + std::max<int64_t>(0, c.now - st.listMs) / d.goldPieceMs)
        throw Refusal{kNoNewGold};
    used.resize(static_cast<size_t>(useCount));
    int64_t credit = std::accumulate(used.begin(), used.end(), int64_t{0});
    Pay(s, c, p, false, credit);

    // The next list differs from the last where the rules allow, so a game
    // that restarts holding the last one sees a new list at its login.
    const size_t n = d.goldLists.size();
    size_t next = c.rules.Draw(kStreamGoldList, p.id, st.listsIssued, n);
    if (n > 1 && json(d.goldLists[next]).dump() == st.goldList) next = (next + 1) % n;
    st.goldList = json(d.goldLists[next]).dump();
    st.listsIssued += 1;
    st.listMs = c.now;
    Save(s, p.id, st);
    c.logNote = "gold " + std::to_string(credit);
    return ReplyObject(kGoldListReply).Set(kCurrentGold, p.gold).Set(kGoldPieces, d.goldLists[next]).Json();
}

ordered_json Bubble(StoreSession& s, PlayerCall& c) {
    PlayerRecord p = Resolve(s, c, true);
    State st = Load(s, c, p, true);
    const auto& d = c.rules.domestic;
    if (st.bubblesLeft <= 0) throw Refusal{kNoBubbles};
    if (d.bubbleMs > 0 && st.bubbleMs > 0 && c.now - st.bubbleMs < d.bubbleMs) throw Refusal{kNoBubbleYet};
    int64_t gold = d.bubbleGold[c.rules.Draw(kStreamBubble, p.id, st.bubblesClaimed, d.bubbleGold.size())];
    Pay(s, c, p, false, gold);
    st.bubblesLeft -= 1;
    st.bubblesClaimed += 1;
    st.bubbleMs = c.now;
    Save(s, p.id, st);
    c.logNote = "gold " + std::to_string(gold);
    return ReplyObject(kBubbleReply)
        .Set(kCurrentGold, p.gold)
        .Set(kSurplusBubbleCount, st.bubblesLeft)
        .Set(kGold, gold)
        .Json();
}

}  // namespace morvelith::server::domestic

#include "server/routes/Orders.h"

#include <algorithm>
#include <climits>
#include <map>

#include "server/routes/Records.h"

namespace morvelith::server::orders {
namespace {

// The columns every read takes, in OrderRow's order, and the insert (as
// literals, so each statement is one text the store prepares once).
#define ORDER_COLUMNS "id, cash_id, step, ad, step_start_ms, step_end_ms, type, ranking"
#define ORDER_INSERT                                                                                   \
    "INSERT INTO orders(player_id, cash_id, step, ad, step_start_ms, step_end_ms, type, ranking,"     \
    " cost_cash, cost_gold, created_ms, updated_ms) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $11)"

OrderRow Row(const SqlRow& r) {
    OrderRow o;
    o.id = r.Int(0);
    o.cashId = static_cast<int>(r.Int(1));
    o.step = static_cast<int>(r.Int(2));
    o.ad = static_cast<int>(r.Int(3));
    o.startMs = r.Int(4);
    o.endMs = r.Int(5);
    o.type = static_cast<int>(r.Int(6));
    o.ranking = static_cast<int>(r.Int(7));
    return o;
}

std::optional<OrderRow> First(const SqlRows& rows) {
    if (rows.empty()) return std::nullopt;
    return Row(rows.front());
}

bool Late(const OrderRow& o, int64_t now) { return o.endMs > 0 && now >= o.endMs; }

}  // namespace

// One order of an offer is live (not paid out) at a time, and one phone
// order per player: the unique index holds it whatever races.
const StoreTables kTables{
    "cash-out",
    {"CREATE TABLE IF NOT EXISTS orders(id {id}, player_id BIGINT NOT NULL REFERENCES players(id),"
     " cash_id INTEGER NOT NULL, step INTEGER NOT NULL, ad INTEGER NOT NULL CHECK(ad >= 0),"
     " step_start_ms BIGINT NOT NULL, step_end_ms BIGINT NOT NULL, type INTEGER NOT NULL,"
     " ranking INTEGER NOT NULL DEFAULT 0, cost_cash BIGINT NOT NULL DEFAULT 0, cost_gold BIGINT NOT NULL DEFAULT 0,"
     " created_ms BIGINT NOT NULL, updated_ms BIGINT NOT NULL)",
     "CREATE UNIQUE INDEX IF NOT EXISTS orders_live ON orders(player_id, cash_id) WHERE type <> 4",
     "CREATE INDEX IF NOT EXISTS orders_player ON orders(player_id)",
     "CREATE TABLE IF NOT EXISTS order_payees(order_id BIGINT PRIMARY KEY REFERENCES orders(id),"
     " pay_type INTEGER NOT NULL, account TEXT NOT NULL, payee_name TEXT NOT NULL, payee_phone TEXT NOT NULL,"
     " payee_account_type TEXT NOT NULL, payee_bank_branch TEXT NOT NULL, check_digit TEXT NOT NULL,"
     " payee_document_id TEXT NOT NULL, updated_ms BIGINT NOT NULL)",
     "CREATE TABLE IF NOT EXISTS phone_addresses(player_id BIGINT PRIMARY KEY REFERENCES players(id),"
     " addr TEXT NOT NULL, name TEXT NOT NULL, phone TEXT NOT NULL, updated_ms BIGINT NOT NULL)"}};

std::vector<OrderRow> Load(StoreSession& s, int64_t playerId, bool lock) {
    SqlRows rows = lock ? s.Query("SELECT " ORDER_COLUMNS " FROM orders WHERE player_id = $1 ORDER BY id FOR UPDATE",
                                  {playerId})
                        : s.Query("SELECT " ORDER_COLUMNS " FROM orders WHERE player_id = $1 ORDER BY id", {playerId});
    std::vector<OrderRow> out;
    out.reserve(rows.size());
    for (const SqlRow& r : rows) out.push_back(Row(r));
    return out;
}

std::optional<OrderRow> Live(StoreSession& s, int64_t playerId, int cashId, bool lock) {
    return First(lock ? s.Query("SELECT " ORDER_COLUMNS " FROM orders WHERE player_id = $1 AND cash_id = $2"
                                " AND type <> 4 FOR UPDATE",
                                {playerId, int64_t{cashId}})
                      : s.Query("SELECT " ORDER_COLUMNS " FROM orders WHERE player_id = $1 AND cash_id = $2"
                                " AND type <> 4",
                                {playerId, int64_t{cashId}}));
}

std::optional<OrderRow> LastPaid(StoreSession& s, int64_t playerId, int cashId) {
    return First(s.Query("SELECT " ORDER_COLUMNS " FROM orders WHERE player_id = $1 AND cash_id = $2 AND type = 4"
                         " ORDER BY id DESC LIMIT 1",
                         {playerId, int64_t{cashId}}));
}

bool Insert(StoreSession& s, int64_t playerId, OrderRow& o, int64_t now, int64_t costCash, int64_t costGold,
            bool ifAbsent) {
    const std::vector<SqlValue> values = {playerId,     int64_t{o.cashId}, int64_t{o.step}, int64_t{o.ad},
                                          o.startMs,    o.endMs,           int64_t{o.type}, int64_t{o.ranking},
                                          costCash,     costGold,          now};
    SqlRows id = ifAbsent ? s.Query(ORDER_INSERT " ON CONFLICT DO NOTHING RETURNING id", values)
                          : s.Query(ORDER_INSERT " RETURNING id", values);
    if (id.empty()) return false;
    o.id = id[0].Int(0);
    return true;
}

void Save(StoreSession& s, const OrderRow& o, int64_t now) {
    s.Execute(
        "UPDATE orders SET step = $1, ad = $2, step_start_ms = $3, step_end_ms = $4, type = $5, ranking = $6,"
        " updated_ms = $7 WHERE id = $8",
        {int64_t{o.step}, int64_t{o.ad}, o.startMs, o.endMs, int64_t{o.type}, int64_t{o.ranking}, now, o.id});
}

OrderRow NewPhoneOrder(const PhoneRule& phone, int64_t now) {
    OrderRow o;
    o.cashId = kPhoneCashId;
    o.type = kPhone;
    o.ranking = phone.rankingStart;
    StartStep(o, 0, phone.ad, phone.time, now);
    return o;
}

void StartStep(OrderRow& o, int step, const std::vector<int>& ad, const std::vector<int>& time, int64_t start) {
    const size_t i = static_cast<size_t>(step);
    o.step = step;
    o.ad = i < ad.size() ? ad[i] : 0;
    o.startMs = start;
    o.endMs = i < time.size() && time[i] > 0 ? start + time[i] : 0;
}

void PayOut(OrderRow& o, size_t steps) {
    o.type = kCashTrue;
    o.step = steps > 0 ? static_cast<int>(steps) - 1 : 0;
    o.ad = 0;
    o.startMs = o.endMs = 0;
}

bool Settle(OrderRow& o, const ServerRules& rules, int64_t now) {
    const size_t step = static_cast<size_t>(o.step);
    if (o.type == kCash) {
        if (o.cashId < 1 || o.cashId > static_cast<int>(rules.cashOffers.size())) return false;
        const auto& fail = rules.cashOffers[static_cast<size_t>(o.cashId) - 1].failWhenLate;
        if (!(step < fail.size() && fail[step] && o.ad > 0 && Late(o, now))) return false;
        o.type = kFail;
    } else if (o.type == kPhone && o.step == 1 && o.ad > 0 && Late(o, now)) {
        o.type = kPhoneFail;
    } else if (o.type == kPhone && o.step == 2 && Late(o, now)) {
        // The queue's time ran out: step 3 asks for videos to re-activate,
        // from the moment step 2 ended.
        StartStep(o, 3, rules.phone.ad, rules.phone.time, o.endMs);
        return true;
    } else {
        return false;
    }
    // Failed: nothing owed and no countdown; the next Next starts it again.
    o.ad = 0;
    o.startMs = o.endMs = 0;
    return true;
}

nlohmann::ordered_json Record(const OrderRow& o, int64_t now) {
    int64_t left = o.endMs > now ? (o.endMs - now + 999) / 1000 : 0;
    return records::LoopDown(o.cashId, o.step, o.ad, o.endMs > 0 ? o.startMs : 0,
                             static_cast<int>(std::min<int64_t>(left, INT32_MAX)), o.type);
}

void CountVideo(StoreSession& s, const ServerRules& rules, int64_t playerId, int64_t now) {
    SqlRows rows = s.Query("SELECT " ORDER_COLUMNS " FROM orders WHERE player_id = $1 AND type IN (0, 1) FOR UPDATE",
                           {playerId});
    for (const SqlRow& r : rows) {
        OrderRow o = Row(r);
        bool changed = Settle(o, rules, now);
        if ((o.type == kCash || o.type == kPhone) && o.ad > 0) {
            o.ad -= 1;
            changed = true;
        }
        if (changed) Save(s, o, now);
    }
}

std::string CountDownList(StoreSession& s, const PlayerCall& c, const PlayerRecord& p) {
    std::map<int, OrderRow> shown;  // by offer: a live order wins over the paid ones before it
    for (OrderRow& o : Load(s, p.id, false)) {
        auto it = shown.find(o.cashId);
        if (it == shown.end() || it->second.type == kCashTrue) shown[o.cashId] = o;
    }
    if (!shown.count(kPhoneCashId)) {
        // Made once: a racing login of the same device finds the unique
        // index taken and reads the one made.
        OrderRow phone = NewPhoneOrder(c.rules.phone, c.now);
        if (Insert(s, p.id, phone, c.now, 0, 0, true)) shown[kPhoneCashId] = phone;
        else if (auto made = Live(s, p.id, kPhoneCashId, false)) shown[kPhoneCashId] = *made;
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& [cashId, o] : shown) {
        Settle(o, c.rules, c.now);  // as it stands now; stored by the next change
        list.push_back(Record(o, c.now));
    }
    return list.dump();
}

std::optional<std::string> CleanText(std::string_view text, size_t maxChars) {
    auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return std::nullopt;
        // The C1 controls U+0080..U+009F are C2 80..C2 9F in UTF-8 (the JSON
        // reader has checked the encoding).
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return std::nullopt;
        if ((byte & 0xC0) != 0x80) ++chars;
    }
    if (chars > maxChars) return std::nullopt;
    return std::string(text);
}

}  // namespace morvelith::server::orders

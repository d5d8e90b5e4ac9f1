/*
 * Takes in the app's analytics over HTTP and stores them: logins, batches of events, single events
 * from a query, and error reports. Each handler checks its request first and refuses it without
 * touching the store; only then does it open a transaction inside Guarded, which turns a store
 * failure into a 503. Login and Batch call Prune after their own transaction, to delete old rows.
 * In a batch, the key and the revenue are read from the raw record before its identifiers are
 * hashed, and StoreEvents adds only new records to the hourly totals.
 */
#include "server/routes/Report.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "server/GameService.h"
#include "server/ServerLog.h"
#include "server/routes/Replies.h"
#include "server/routes/WebText.h"

namespace morvelith::server::report {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Beyond any phone's clock for a long while; a time past it is a broken
// record, not an event of the year 3000.
constexpr int64_t kMaxClientMs = 4102444800000;  // 2100-01-01
constexpr size_t kMaxDevice = 128;               // as the game server's device header
constexpr size_t kMaxText = 256;
constexpr size_t kMaxEventName = 128;
// This and the two bounds below limit a record's extendParams in Batch. The sizes are bytes of
// UTF-8, not characters, and kMaxParamName also bounds the names in TrackEvent's query.
constexpr size_t kMaxParams = 200;
constexpr size_t kMaxParamName = 128;
constexpr size_t kMaxParamValue = 32 * 1024;  // the game's bound of a whole record
// Bounds for TrackEvent's query: the number of pairs, eventId and geo included, and the bytes of
// one decoded value.
constexpr size_t kMaxPairs = 64;
constexpr size_t kMaxPairValue = 2048;

// StoreEvents relies on two of these constraints: its ON CONFLICT clauses need the UNIQUE on dedup
// and the primary key (name, hour), and fail without them. The indexes on server_ms and hour serve
// Prune's deletes; the primary key of the hours table starts with the name, so it is little help
// in a search by hour alone.
const StoreTables kReportTables{
    "report",
    {
        // A run's login: the phone's own ids (IMEI, OAID, Android id, IDFA) are not kept.
        "CREATE TABLE IF NOT EXISTS report_logins(id {id}, device TEXT NOT NULL, player TEXT NOT NULL,"
        " version TEXT NOT NULL, channel TEXT NOT NULL, user_type TEXT NOT NULL, server_ms BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS report_logins_time ON report_logins(server_ms)",
        // `dedup`: (device, client time, name, parameters) as one key, so a record sent again is kept once.
        "CREATE TABLE IF NOT EXISTS report_events(id {id}, dedup TEXT NOT NULL UNIQUE, device TEXT NOT NULL,"
        " player TEXT NOT NULL, name TEXT NOT NULL, client_ms BIGINT NOT NULL, server_ms BIGINT NOT NULL,"
        " params TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS report_events_name ON report_events(name, id)",
        "CREATE INDEX IF NOT EXISTS report_events_player ON report_events(player, id)",
        "CREATE INDEX IF NOT EXISTS report_events_time ON report_events(server_ms)",
        // Events and ad revenue per name and server hour, counted as they are
        // stored, so the dashboard never counts a million rows.
        "CREATE TABLE IF NOT EXISTS report_event_hours(name TEXT NOT NULL, hour BIGINT NOT NULL,"
        " events BIGINT NOT NULL, revenue DOUBLE PRECISION NOT NULL, PRIMARY KEY(name, hour))",
        "CREATE INDEX IF NOT EXISTS report_event_hours_hour ON report_event_hours(hour)",
        "CREATE TABLE IF NOT EXISTS track_events(id {id}, event_id INTEGER NOT NULL, device TEXT NOT NULL,"
        " params TEXT NOT NULL, server_ms BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS track_events_time ON track_events(server_ms)",
        "CREATE TABLE IF NOT EXISTS error_reports(id {id}, device TEXT NOT NULL, app TEXT NOT NULL,"
        " version TEXT NOT NULL, client_time TEXT NOT NULL, error_condition TEXT NOT NULL, stack TEXT NOT NULL,"
        " message TEXT NOT NULL, server_ms BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS error_reports_time ON error_reports(server_ms)",
    }};

// LoginData, and the members TrackData shares with it.
constexpr Member kDevice = Member::Text("device", kMaxText);
constexpr Member kDeviceModel = Member::Text("deviceModel", kMaxText);
constexpr Member kOperatingSystem = Member::Text("operatingSystem", kMaxText);
constexpr Member kVersion = Member::Text("version", kMaxText);
constexpr Member kDeviceIdfa = Member::Text("deviceIdfa", kMaxText);
constexpr Member kInternet = Member::Text("internet", kMaxText);
constexpr Member kGamePackage = Member::Text("gamePackage", kMaxText);
// Required makes sure the member is there, not that it holds something; CheckBody refuses the
// empty text.
constexpr Member kDeviceUdid = Member::Text("deviceUDID", kMaxDevice).Required();
constexpr Member kChannel = Member::Text("channel", kMaxText);
constexpr Member kAndroidId = Member::Text("AndroidID", kMaxText);
constexpr Member kImei = Member::Text("IMEI", kMaxText);
constexpr Member kOaid = Member::Text("OAID", kMaxText);
constexpr Member kPlayerId = Member::Text("playerId", 64);
constexpr Member kUserType = Member::Text("userType", kMaxText);

// EventKey, ConfigAuthData, EventHandlerData.
constexpr Member kId = Member::Int("id", 0);
constexpr Member kName = Member::Text("name", 128);
constexpr Member kOff = Member::Int("off", 0, 1);
const Schema kEventKey = Schema::Reply("EventKey", {&kId, &kName, &kOff});
constexpr Member kIntervalTime = Member::Int("intervalTime");
constexpr Member kPoolSize = Member::Int("poolSize");
constexpr Member kLoginRetryCount = Member::Int("loginRetryCount");
constexpr Member kData = Member::List("data", &kEventKey);

// BatchTrackData, TrackData.
constexpr Member kEventName = Member::Text("eventName", kMaxEventName).Required();
constexpr Member kClientTime = Member::Long("clientTime", 0, kMaxClientMs).Required();
// Has no schema of its own since its names are free, so Batch checks count, name lengths and
// values by hand.
constexpr Member kExtendParams = Member::Record("extendParams", nullptr);
const Schema kBatchTrackData = Schema::Reply("BatchTrackData", {&kEventName, &kClientTime, &kExtendParams});
constexpr Member kBatchTrackDataList = Member::List("batchTrackData", &kBatchTrackData).Required();

// Uses the same function as the game server's device keys, so one id gives one hash in both.
// Changing that function would part new rows from stored ones and give resent events new dedup
// keys.
std::string Sha256Hex(std::string_view text) { return GameService::DeviceKey(text); }

// Looks through names as well as values, at any depth, because JSON can write NUL as an escape and
// PostgreSQL text cannot hold it. Found here, it is a 400 instead of a failed insert.
bool HasNul(const json& j) {
    if (j.is_string()) return j.get_ref<const std::string&>().find('\0') != std::string::npos;
    if (j.is_object()) {
        for (const auto& [key, value] : j.items())
            if (key.find('\0') != std::string::npos || HasNul(value)) return true;
    } else if (j.is_array()) {
        for (const auto& v : j)
            if (HasNul(v)) return true;
    }
    return false;
}

// A JSON body checked against its schema; the refusal when it is not one.
std::optional<HttpReply> CheckBody(const json& doc, const Schema& schema) {
    // The callers parse with exceptions off, so a malformed body arrives here as a discarded
    // value.
    if (doc.is_discarded() || !doc.is_object()) return Refused(400, "not a JSON object");
    if (std::string e = schema.Check(doc); !e.empty()) return Refused(400, e);
    // Must come after the schema check: doc is const, so operator[] needs the member to exist, and
    // get_ref throws if it is not a string.
    if (doc[std::string(kDeviceUdid.name)].get_ref<const std::string&>().empty())
        return Refused(400, "invalid deviceUDID");
    if (HasNul(doc)) return Refused(400, "a text holds NUL");
    return std::nullopt;
}

// An optional member that was not sent becomes empty text, which the NOT NULL columns accept. Call
// it only after the schema check, as get throws on a value that is not a string.
std::string Text(const json& doc, const Member& m) {
    auto it = doc.find(m.name);
    return it == doc.end() ? std::string() : it->get<std::string>();
}

ordered_json EventTable(const ReportRules& rules) {
    // Made as an array from the start, so without any rules the reply carries [] and not null.
    ordered_json list = ordered_json::array();
    for (const ReportEventRule& e : rules.events)
        list.push_back(ReplyObject(kEventKey).Set(kId, e.id).Set(kName, e.name).Set(kOff, e.off).Json());
    return list;
}

// The parameters as they are kept: identifiers hashed.
void HashIdentifiers(json& params) {
    // The items are references into params, so the values change in place. Anything needing the
    // raw values, such as DedupKey, must run before.
    for (auto& [key, value] : params.items())
        if (IsIdentifierKey(key) && value.is_string()) value = HashedId(value.get_ref<const std::string&>());
}

// A host ad impression's revenue ("publisher_revenue", copied from the ad
// SDK's description), read in the "C" form whatever the locale.
double Revenue(const json& params) {
    auto it = params.find("publisher_revenue");
    if (it == params.end() || !it->is_string()) return 0;
    const std::string& text = it->get_ref<const std::string&>();
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // "0.0125" counts as 0.0125, while "-1", "nan", "inf" and "1e12" count as 0. One odd value
    // would otherwise spoil an hour's sum for good, since revenues are only ever added up.
    return r.ec == std::errc() && v > 0 && v < 1e9 ? v : 0;
}

// A record's key: the same record sent again has the same one. Made of what
// the game sent, before anything is hashed; the device and the time first,
// so a device's records land side by side in the index.
std::string DedupKey(const std::string& device, int64_t clientMs, const std::string& name, const json& params) {
    // Padded to 13 digits so that text order is time order: 1700000000 becomes 0001700000000. The
    // schema's upper bound for clientTime has 13 digits too, so the width holds for every accepted
    // time.
    char time[24];
    std::snprintf(time, sizeof time, "%013lld", static_cast<long long>(clientMs));
    // Lengths first, so no two records run into one text.
    const std::string content = std::to_string(name.size()) + ":" + name + "\n" + params.dump();
    // The key has 53 characters: 16 of the device hash, 13 of time and 24 of the content hash.
    // dump writes an object's names sorted, so parameters sent in another order still give the
    // same key. Changing any part makes records already stored look new when they are sent again.
    return device.substr(0, 16) + time + Sha256Hex(content).substr(0, 24);
}

// One checked record on its way to StoreEvents. The key is made from the raw parameters, while
// params already holds the hashed ones. The revenue has no column in report_events and goes only
// into the hourly totals.
struct EventRow {
    std::string dedup, name, params;
    int64_t clientMs = 0;
    double revenue = 0;
};

// The insert of `n` records at once, returning the keys of those not yet stored.
const std::string& InsertEvents(size_t n) {
    // Built once, on first use, for the three sizes StoreEvents splits into; at() below throws for
    // any other size. A new size must be added here and there together.
    static const std::map<size_t, std::string> statements = [] {
        std::map<size_t, std::string> m;
        for (size_t count : {size_t(1), size_t(10), size_t(100)}) {
            std::string sql = "INSERT INTO report_events(dedup, device, player, name, client_ms, server_ms, params) VALUES";
            for (size_t i = 0; i < count; ++i) {
                // Placeholders run on from row to row: the first row takes $1 to $7, the second $8
                // to $14, and a hundred rows end at $700.
                size_t p = i * 7;
                sql += (i ? ",(" : "(");
                for (size_t k = 1; k <= 7; ++k) sql += "$" + std::to_string(p + k) + (k < 7 ? "," : ")");
            }
            // RETURNING yields only rows really inserted; those skipped by the conflict are
            // missing, and that is how StoreEvents tells new from old.
            sql += " ON CONFLICT(dedup) DO NOTHING RETURNING dedup";
            m.emplace(count, std::move(sql));
        }
        return m;
    }();
    return statements.at(n);
}

// Stores the records not stored before, with their hours' counts; the
// number stored.
int64_t StoreEvents(StoreSession& s, const std::vector<EventRow>& rows, const std::string& device,
                    const std::string& player, int64_t nowMs) {
    std::unordered_set<std::string> fresh;
    for (size_t at = 0; at < rows.size();) {
        const size_t left = rows.size() - at;
        // Largest size first: 237 rows go out as two inserts of 100, three of 10 and seven of 1.
        // No rows means no statement at all.
        const size_t n = left >= 100 ? 100 : left >= 10 ? 10 : 1;
        std::vector<SqlValue> params;
        params.reserve(n * 7);
        for (size_t i = at; i < at + n; ++i) {
            const EventRow& r = rows[i];
            // Seven values in the order of the insert's column list. Device, player and server
            // time are the same for the whole batch.
            params.insert(params.end(), {r.dedup, device, player, r.name, r.clientMs, nowMs, r.params});
        }
        for (const SqlRow& row : s.Query(InsertEvents(n), params)) fresh.insert(row.Text(0));
        at += n;
    }
    // Ordered, so two batches never take the same rows in opposite orders.
    std::map<std::string, std::pair<int64_t, double>> hours;
    // Expects each key once in rows, which Batch's seen set ensures. A key listed twice would be
    // inserted once but counted twice here.
    for (const EventRow& r : rows) {
        if (!fresh.count(r.dedup)) continue;
        auto& h = hours[r.name];
        ++h.first;
        h.second += r.revenue;
    }
    // Runs in the same transaction as the inserts, so totals and rows are kept or lost together.
    // The hour is the server's, not the record's client time, so a phone with a wrong clock cannot
    // shift the counts.
    for (const auto& [name, counted] : hours)
        s.Execute("INSERT INTO report_event_hours(name, hour, events, revenue) VALUES($1, $2, $3, $4)"
                  " ON CONFLICT(name, hour) DO UPDATE SET events = report_event_hours.events + excluded.events,"
                  " revenue = report_event_hours.revenue + excluded.revenue",
                  {name, nowMs / kHourMs, counted.first, counted.second});
    return static_cast<int64_t>(fresh.size());
}

std::string Plural(size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// The header lines of an error report, in the order the game writes them.
constexpr std::string_view kHeader[] = {"APPIdentifier:", "AppVersion:", "UDID:", "IDFA:", "IMEI:", "Time:"};
constexpr std::string_view kCondition = "ErrorCondition:";
// The leading newline ties the marker to the start of a line, so the word inside a line of the
// condition does not end it.
constexpr std::string_view kStack = "\nErrorStackTrace";

}  // namespace

// Login stores only the version, channel, player, user type and the hashed device id; the other
// members are checked and then dropped.
const Schema kLoginData = Schema::Reply("LoginData", {&kDevice, &kDeviceModel, &kOperatingSystem, &kVersion, &kDeviceIdfa,
                                                      &kInternet, &kGamePackage, &kDeviceUdid, &kChannel, &kAndroidId,
                                                      &kImei, &kOaid, &kPlayerId, &kUserType});
const Schema kConfigAuthData = Schema::Reply("ConfigAuthData", {&kIntervalTime, &kPoolSize, &kLoginRetryCount, &kData});
const Schema kTrackData =
    Schema::Reply("TrackData", {&kVersion, &kGamePackage, &kDeviceUdid, &kUserType, &kPlayerId, &kBatchTrackDataList});
const Schema kEventHandlerData = Schema::Reply("EventHandlerData", {&kData});

// Empty stays empty, so a missing id does not look like a present one. The 16 digits are the start
// of the full hash, so a shortened UDID can still be matched with a device column.
std::string HashedId(std::string_view value) { return value.empty() ? std::string() : "#" + Sha256Hex(value).substr(0, 16); }

bool IsIdentifierKey(std::string_view key) {
    // Entries must be in lower case, as the key is lowered before the lookup. The whole key has to
    // match: "Phone" is an identifier, "phoneModel" is not.
    static const std::set<std::string, std::less<>> kKeys = {
        "account",   "address",    "androidid",       "android_id", "deviceidfa", "deviceudid", "email",
        "idfa",      "idfv",       "imei",            "mobile",     "oaid",       "oaidoridfv", "androididoridfa",
        "phone",     "phonenumber", "udid"};
    // No entry is near 32 characters, so a long name is turned away before it is copied.
    if (key.size() > 32) return false;
    std::string lower(key);
    // Goes through unsigned char because tolower is undefined for negative values, which bytes of
    // UTF-8 can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return kKeys.count(lower) > 0;
}

HttpReply Login(ServerCall& call) {
    json doc = json::parse(call.request.body, nullptr, false);
    if (auto refused = CheckBody(doc, kLoginData)) return *refused;
    const ReportRules& rules = call.server.rules->report;
    // Read once, so the stored row and the pruning work from the same time.
    const int64_t now = call.server.clock.NowMs();
    return Guarded([&] {
        call.server.store->Transact([&](StoreSession& s) {
            s.Execute("INSERT INTO report_logins(device, player, version, channel, user_type, server_ms)"
                      " VALUES($1, $2, $3, $4, $5, $6)",
                      {Sha256Hex(Text(doc, kDeviceUdid)), Text(doc, kPlayerId), Text(doc, kVersion), Text(doc, kChannel),
                       Text(doc, kUserType), now});
        });
        // Kept outside the transaction above, so a failed deletion cannot undo the login.
        Prune(*call.server.store, *call.server.rules, now);
        ordered_json answer = ReplyObject(kConfigAuthData)
                                  .Set(kIntervalTime, rules.intervalTime)
                                  .Set(kPoolSize, rules.poolSize)
                                  .Set(kLoginRetryCount, rules.loginRetryCount)
                                  .Set(kData, EventTable(rules))
                                  .Json();
        return JsonReply(answer.dump(), "ok, " + Plural(rules.events.size(), "event rule"));
    });
}

HttpReply Batch(ServerCall& call) {
    json doc = json::parse(call.request.body, nullptr, false);
    if (auto refused = CheckBody(doc, kTrackData)) return *refused;
    const json& records = doc[std::string(kBatchTrackDataList.name)];
    // Checked before the loop, so an oversized batch costs no hashing.
    if (records.size() > kMaxBatchRecords)
        return Refused(413, "more than " + std::to_string(kMaxBatchRecords) + " records");
    const std::string device = Sha256Hex(Text(doc, kDeviceUdid));
    std::vector<EventRow> rows;
    rows.reserve(records.size());
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < records.size(); ++i) {
        const json& record = records[i];
        // Tells which record was at fault, counted from 0: a bad fourth one is named
        // batchTrackData[3]. A single bad record refuses the whole batch, and nothing of it is
        // stored.
        const std::string where = "batchTrackData[" + std::to_string(i) + "]";
        if (!record.is_object()) return Refused(400, "invalid " + where);
        if (std::string e = kBatchTrackData.Check(record); !e.empty()) return Refused(400, e + " of " + where);
        EventRow row;
        row.name = record[std::string(kEventName.name)].get<std::string>();
        if (row.name.empty()) return Refused(400, "invalid eventName of " + where);
        row.clientMs = record[std::string(kClientTime.name)].get<int64_t>();
        // A record without extendParams is treated as having an empty object, and its key is the
        // same as if {} had been sent.
        json params = record.value(std::string(kExtendParams.name), json::object());
        if (params.size() > kMaxParams) return Refused(400, "more than " + std::to_string(kMaxParams) + " extendParams in " + where);
        for (const auto& [key, value] : params.items())
            if (key.empty() || key.size() > kMaxParamName || !value.is_string() ||
                value.get_ref<const std::string&>().size() > kMaxParamValue)
                return Refused(400, "invalid extendParams of " + where);
        // The order matters: key and revenue need the parameters as sent, and only then are they
        // hashed and written out. With the key made last, a change to the identifier names would
        // give a resent record a new key.
        row.dedup = DedupKey(device, row.clientMs, row.name, params);
        row.revenue = Revenue(params);
        HashIdentifiers(params);
        row.params = params.dump();
        // Twice in one batch: once, as twice in two batches.
        if (seen.insert(row.dedup).second) rows.push_back(std::move(row));
    }
    const std::string player = Text(doc, kPlayerId);
    const int64_t now = call.server.clock.NowMs();
    return Guarded([&] {
        int64_t stored = 0;
        call.server.store->Transact([&](StoreSession& s) { stored = StoreEvents(s, rows, device, player, now); });
        Prune(*call.server.store, *call.server.rules, now);
        ordered_json answer = ReplyObject(kEventHandlerData).Set(kData, EventTable(call.server.rules->report)).Json();
        // Counts repeats inside the batch too. Of 10 records with one sent twice and 3 already
        // stored, 9 rows go in, 6 are new and 4 are logged as stored before.
        const size_t repeated = records.size() - static_cast<size_t>(stored);
        return JsonReply(answer.dump(), "ok, " + Plural(records.size(), "record") + ", " + std::to_string(stored) + " new" +
                                            (repeated ? ", " + std::to_string(repeated) + " stored before" : ""));
    });
}

HttpReply TrackEvent(ServerCall& call) {
    auto pairs = ParseQuery(QueryOf(call.request.target));
    if (!pairs) return Refused(400, "malformed query");
    if (pairs->size() > kMaxPairs) return Refused(400, "more than " + std::to_string(kMaxPairs) + " pairs");
    // Stays -1 until the query names an eventId; negative ones are refused in the loop, so -1
    // afterwards means it was absent.
    int64_t eventId = -1;
    std::string device;
    ordered_json params = ordered_json::object();
    std::set<std::string> names;
    for (const auto& [name, value] : *pairs) {
        if (name.empty() || name.size() > kMaxParamName || value.size() > kMaxPairValue) return Refused(400, "invalid pair");
        // Refused because params[name] would let the later value silently replace the earlier one.
        if (!names.insert(name).second) return Refused(400, "a repeated name");
        if (name == "eventId") {
            // from_chars stops at the first character that does not fit, so "12x" would read as
            // 12; comparing the end pointer refuses it.
            auto r = std::from_chars(value.data(), value.data() + value.size(), eventId);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || eventId < 0 || eventId > 999999)
                return Refused(400, "invalid eventId");
            continue;
        }
        if (name == "geo") continue;  // where the phone is: never kept
        // The column gets the full hash, as in the other tables, while the line below keeps the
        // short form among the parameters.
        if (name == "deviceUDID" && !value.empty()) device = Sha256Hex(value);
        params[name] = IsIdentifierKey(name) ? HashedId(value) : value;
    }
    if (eventId < 0) return Refused(400, "invalid eventId");
    const int64_t now = call.server.clock.NowMs();
    return Guarded([&] {
        call.server.store->Transact([&](StoreSession& s) {
            s.Execute("INSERT INTO track_events(event_id, device, params, server_ms) VALUES($1, $2, $3, $4)",
                      {eventId, device, params.dump(), now});
        });
        return TextReply(200, "", "ok, event " + std::to_string(eventId) + ", " + Plural(params.size(), "pair"));
    });
}

// Two framings are accepted. The first is two zero bytes, a four-byte length of the whole body
// with the high byte first, the text and two zero bytes: a text of 5 bytes has length 13. The
// second is the text followed by four zero bytes. A body of 8 or more bytes starting with two
// zeros is judged by the first alone.
std::optional<std::string> Unframe(std::string_view b) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() >= 8 && byte(0) == 0 && byte(1) == 0) {
        const uint64_t length = uint64_t(byte(2)) << 24 | uint64_t(byte(3)) << 16 | uint64_t(byte(4)) << 8 | byte(5);
        if (length != b.size() || byte(b.size() - 2) != 0 || byte(b.size() - 1) != 0) return std::nullopt;
        return std::string(b.substr(6, b.size() - 8));
    }
    // The view is given its length because a plain literal would end at its first zero byte. Four
    // zero bytes alone give an empty text, which MusicError then refuses for its missing header.
    if (b.size() >= 4 && b.size() < 32768 && b.substr(b.size() - 4) == std::string_view("\0\0\0\0", 4))
        return std::string(b.substr(0, b.size() - 4));
    return std::nullopt;
}

HttpReply MusicError(ServerCall& call) {
    auto framed = Unframe(call.request.body);
    if (!framed) return Refused(400, "not an error report's framing");
    const std::string message = ToValidUtf8(*framed);
    // The six header lines, then the condition up to the stack.
    std::string_view rest = message;
    // rest is a view into message, so message must stay alive and unchanged while it is used; the
    // values are copies.
    std::string values[std::size(kHeader)];
    // Each line must be there and in this order, even with an empty value. "AppVersion:1.2" gives
    // "1.2", and the rest then starts at the next line.
    for (size_t i = 0; i < std::size(kHeader); ++i) {
        size_t end = rest.find('\n');
        if (end == std::string_view::npos || rest.substr(0, kHeader[i].size()) != kHeader[i])
            return Refused(400, "no " + std::string(kHeader[i]) + " line");
        values[i] = std::string(rest.substr(kHeader[i].size(), end - kHeader[i].size()));
        rest.remove_prefix(end + 1);
    }
    if (rest.substr(0, kCondition.size()) != kCondition) return Refused(400, "no ErrorCondition: line");
    rest.remove_prefix(kCondition.size());
    // The first marker ends the condition, which may itself run over several lines.
    const size_t stackAt = rest.find(kStack);
    if (stackAt == std::string_view::npos) return Refused(400, "no ErrorStackTrace");
    const std::string condition(rest.substr(0, stackAt));
    std::string_view stack = rest.substr(stackAt + kStack.size());
    // Takes off a single final newline, since the kept message adds its own.
    if (!stack.empty() && stack.back() == '\n') stack.remove_suffix(1);
    // The message as kept: the phone's ids as hashes.
    const std::string& udid = values[2];
    std::string kept;
    // Positions 2 to 4 of kHeader are UDID, IDFA and IMEI. Reordering kHeader means changing this
    // range and the values picked by index for the insert.
    for (size_t i = 0; i < std::size(kHeader); ++i)
        kept += std::string(kHeader[i]) + (i >= 2 && i <= 4 ? HashedId(values[i]) : values[i]) + "\n";
    kept += std::string(kCondition) + condition + std::string(kStack) + std::string(stack) + "\n";
    const int64_t now = call.server.clock.NowMs();
    return Guarded([&] {
        call.server.store->Transact([&](StoreSession& s) {
            s.Execute("INSERT INTO error_reports(device, app, version, client_time, error_condition, stack, message, server_ms)"
                      " VALUES($1, $2, $3, $4, $5, $6, $7, $8)",
                      {udid.empty() ? std::string() : Sha256Hex(udid), values[0], values[1], values[5], condition,
                       std::string(stack), kept, now});
        });
        return TextReply(200, "", "ok, " + std::to_string(framed->size()) + " bytes");
    });
}

int64_t Prune(Store& store, const ServerRules& rules, int64_t nowMs, bool force) {
    // One time for the whole process, shared by all callers and threads. Starting from 0, it lets
    // the first call after a start prune at once.
    static std::atomic<int64_t> lastPrune{0};
    int64_t last = lastPrune.load();
    // Of several requests arriving when the hour is up, the exchange lets one through; the others
    // find the time already changed and return 0.
    if (!force && (nowMs - last < kHourMs || !lastPrune.compare_exchange_strong(last, nowMs))) return 0;
    if (force) lastPrune = nowMs;
    const int64_t cutoff = nowMs - rules.report.keepDays * kDayMs;
    int64_t deleted = 0;
    // The request that came by has its answer stored already: a failure
    // here is the next hour's to mend, not the client's.
    try {
        store.Transact([&](StoreSession& s) {
            // Set back to 0 inside the work, so running it again would not add to an earlier
            // attempt's count.
            deleted = 0;
            for (const char* table : {"report_logins", "report_events", "track_events", "error_reports"})
                deleted += s.Execute(std::string("DELETE FROM ") + table + " WHERE server_ms < $1", {cutoff});
            // The comparison is strict, so the hour the cutoff falls in stays whole although some
            // of its events are gone.
            deleted += s.Execute("DELETE FROM report_event_hours WHERE hour < $1", {cutoff / kHourMs});
        });
    } catch (const StoreError& e) {
        Say(std::string("analytics older than the rules keep not deleted: ") + e.what());
        // Puts the earlier time back, so a failed run does not count as a deletion done.
        lastPrune = last;
        return 0;
    }
    if (deleted > 0) Say("deleted " + std::to_string(deleted) + " analytics rows older than " +
                         std::to_string(rules.report.keepDays) + " days");
    return deleted;
}

}  // namespace morvelith::server::report

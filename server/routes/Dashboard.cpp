/*
 * Serves a dashboard to browsers on the same machine: a page with its assets, and JSON answers
 * built from read-only queries on the store. A handler first asks Refusal whether the caller is
 * local, then reads its parameters, checks their collected error once, and only then touches the
 * store. Report figures are read in one transaction, and order figures in a second one through
 * OrderQuery, so that a missing order table leaves the rest of the answer intact. Replies leave
 * through Secured, which gives refusals and errors the same headers as good answers.
 */
#include "server/routes/Dashboard.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "server/Money.h"
#include "server/dashboard/DashboardAssets.h"
#include "server/routes/Replies.h"
#include "server/routes/Report.h"
#include "server/routes/RouteTable.h"
#include "server/routes/WebText.h"

namespace morvelith::server::dashboard {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

using report::kDayMs;
using report::kHourMs;
constexpr size_t kShortHash = 8;  // as the request log shows a device
// The refusal text in Overview spells this number out, so the two have to change together.
constexpr size_t kMaxChosenNames = 10;

// The cash-out family's orders: placed per day, paid out (type 4) per day,
// and each player's with its state in words. Read only when the store has
// the table ("available": false otherwise).
constexpr const char* kOrdersPlacedPerDay =
    "SELECT created_ms / 86400000, COUNT(*) FROM orders WHERE created_ms >= $1 GROUP BY created_ms / 86400000";
// A payout counts on the day its order was last updated, not the day it was placed, so claims and
// payouts of one day are not the same orders.
constexpr const char* kOrdersPaidPerDay =
    "SELECT updated_ms / 86400000, COUNT(*) FROM orders WHERE type = 4 AND updated_ms >= $1"
    " GROUP BY updated_ms / 86400000";
// Ends in "IN " because the caller appends the list from Placeholders. Players reads the columns
// by position, so their order matters.
constexpr const char* kPlayerOrders =
    "SELECT player_id, id, cash_id, step, CASE type WHEN 0 THEN 'open' WHEN 1 THEN 'phone' WHEN 2 THEN 'failed'"
    " WHEN 3 THEN 'phone failed' WHEN 4 THEN 'paid out' ELSE 'unknown' END FROM orders WHERE player_id IN ";

// Every dashboard reply: nothing from another origin, never framed, never
// sniffed into another type, never cached.
HttpReply Secured(HttpReply r) {
    r.noStore = true;
    // Replaces whatever headers the reply already had, so a handler that needs one of its own must
    // add it after this call.
    r.headers = {{"Content-Security-Policy", "default-src 'self'"},
                 {"X-Content-Type-Options", "nosniff"},
                 {"X-Frame-Options", "DENY"},
                 {"Referrer-Policy", "no-referrer"}};
    return r;
}

// The name the browser asked for, its port aside, is this machine's own: a
// page of another site whose name is made to resolve here may not read it.
bool LoopbackHost(std::string_view host) {
    std::string_view name = host;
    // An IPv6 host keeps its brackets and has colons inside, so it is cut at the bracket rather
    // than at a colon: "[::1]:8080" becomes "[::1]". Without a closing bracket, npos + 1 wraps to
    // 0, the name is empty and the answer is false.
    if (!name.empty() && name.front() == '[') {
        name = name.substr(0, name.find(']') + 1);
        return name == "[::1]";
    }
    // "localhost:8080" becomes "localhost"; with no colon, npos keeps the whole name.
    name = name.substr(0, name.find(':'));
    if (name == "localhost") return true;
    in_addr a{};
    // The prefix alone would let through a DNS name such as "127.example.com", so inet_pton must
    // also accept the whole text as a dotted IPv4 address. It needs a terminated string, hence the
    // copy of the view.
    return name.substr(0, 4) == "127." && inet_pton(AF_INET, std::string(name).c_str(), &a) == 1;
}

// Gives the reply to send back, or nullopt when the request may go on. Both tests are needed: a
// browser on this machine connects over loopback even when the page behind the request belongs to
// another site, and only the host name tells that apart.
std::optional<HttpReply> Refusal(const ServerCall& call) {
    if (!call.request.loopback || !LoopbackHost(call.request.host))
        return Secured(TextReply(404, "not found", "not found (the dashboard answers its own machine only)"));
    return std::nullopt;
}

// A request's parameters; an integer one within its bounds.
struct Params {
    QueryPairs pairs;
    // Empty while all is well. A later failure overwrites an earlier one, so a handler can read
    // all its parameters, test this once and report the last problem.
    std::string error;

    int64_t Int(std::string_view name, int64_t fallback, int64_t lo, int64_t hi) {
        std::string text = QueryValue(pairs, name);
        // An empty value counts as not given. The fallback is returned as it is, without a check
        // against the bounds.
        if (text.empty()) return fallback;
        int64_t v = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars stops at the first character that doesn't fit, so the end pointer must be
        // tested too: "12x" parses as 12 but is refused. Spaces, a leading plus sign and numbers
        // too big for 64 bits are refused as well.
        if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < lo || v > hi) {
            error = std::string(name) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
            return fallback;
        }
        return v;
    }
    std::string Text(std::string_view name, size_t max) {
        std::string text = QueryValue(pairs, name);
        // Text that is too long is still returned whole; only the error marks it, so callers must
        // test the error before using the value.
        if (text.size() > max) error = std::string(name) + " longer than " + std::to_string(max) + " bytes";
        return text;
    }
};

// Returns nullopt when the query string can't be parsed, which the handlers answer with 400.
// Bounds are not looked at here but when a parameter is read.
std::optional<Params> ReadParams(const ServerCall& call) {
    auto pairs = ParseQuery(QueryOf(call.request.target));
    if (!pairs) return std::nullopt;
    return Params{std::move(*pairs), {}};
}

// dump() throws on a string that isn't valid UTF-8, so the handlers call this inside Guarded,
// along with their store work.
HttpReply Answer(const ordered_json& body, const std::string& log) { return Secured(JsonReply(body.dump(), log)); }

// "$first, $first+1, ..." for `n` bound values.
std::string Placeholders(size_t first, size_t n) {
    // Placeholders(2, 3) gives "($2, $3, $4)". For n = 0 it gives "()", which is not a valid IN
    // list, so callers skip their query when they have nothing to bind.
    std::string out = "(";
    for (size_t i = 0; i < n; ++i) out += (i ? ", $" : "$") + std::to_string(first + i);
    return out + ")";
}

std::string Short(const std::string& hash) { return hash.substr(0, kShortHash); }

json StoredJson(const std::string& text) {
    // With exceptions turned off, bad text yields a discarded value, which is no object. Broken
    // text, arrays and plain values therefore all come out as {}, and the page can count on an
    // object.
    json j = json::parse(text, nullptr, false);
    return j.is_object() ? j : json::object();
}

// Per-day counts of a "day, count" query, over `days` days up to today.
std::vector<int64_t> DayCounts(const SqlRows& rows, int64_t firstDay, int64_t days) {
    // Slot 0 is firstDay and days without a row stay 0: with firstDay 19987 and 14 days, day 20000
    // lands in slot 13. Empty rows give a full array of zeros.
    std::vector<int64_t> counts(static_cast<size_t>(days), 0);
    for (const SqlRow& r : rows) {
        int64_t day = r.Int(0);
        // The queries have only a lower bound, so a row stamped after the last day can turn up and
        // would index past the end.
        if (day >= firstDay && day < firstDay + days) counts[static_cast<size_t>(day - firstDay)] += r.Int(1);
    }
    return counts;
}

// The order table's figures in a transaction of their own: a store without
// the table fails only them.
template <typename Work>
bool OrderQuery(Store& store, Work&& work) {
    // Any StoreError makes this false, not just a missing table; other exceptions pass through to
    // the caller. The work hands its rows out through captured variables, so the result has to be
    // checked to know whether they are complete.
    try {
        store.Transact([&](StoreSession& s) { work(s); });
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace

HttpReply Page(ServerCall& call) {
    if (auto refused = Refusal(call)) return *refused;
    std::string path = RoutePath(call.request.target);
    // 11 is the length of "/dashboard/", so "/dashboard/app.js" looks up "app.js". The bare forms
    // are matched first because substr throws on a path shorter than that. The view points into
    // path, which must stay alive through the loop.
    std::string_view name = path == "/dashboard" || path == "/dashboard/" ? "index.html" : std::string_view(path).substr(11);
    // The name is only compared with the asset table and never becomes a file path, so anything
    // not listed ends in the 404 below.
    for (const Asset& a : Assets()) {
        if (a.name != name) continue;
        HttpReply r;
        r.body = std::string(a.body);
        r.contentType = std::string(a.contentType);
        r.logResult = "ok";
        return Secured(std::move(r));
    }
    return Secured(TextReply(404, "not found", "not found"));
}

HttpReply Overview(ServerCall& call) {
    if (auto refused = Refusal(call)) return *refused;
    auto params = ReadParams(call);
    if (!params) return Secured(Refused(400, "malformed query"));
    const int64_t hours = params->Int("hours", 48, 1, 24 * 31);
    const int64_t days = params->Int("days", 14, 1, 92);
    std::string namesText = params->Text("names", 2048);
    if (!params->error.empty()) return Secured(Refused(400, params->error));
    std::vector<std::string> chosen;
    // Splits at commas, dropping empty pieces and repeats: "a,,b,a" gives a, b. The min turns npos
    // into the end of the text, and the step past it ends the loop.
    for (size_t at = 0; at <= namesText.size() && !namesText.empty();) {
        size_t comma = std::min(namesText.find(',', at), namesText.size());
        std::string n = namesText.substr(at, comma - at);
        if (!n.empty() && std::find(chosen.begin(), chosen.end(), n) == chosen.end()) chosen.push_back(n);
        at = comma + 1;
    }
    // Counted after repeats and empty pieces are gone, so only distinct names use up the
    // allowance.
    if (chosen.size() > kMaxChosenNames) return Secured(Refused(400, "more than 10 names"));

    // Read once, so that every series in the answer covers the same window even if the hour turns
    // meanwhile.
    const int64_t now = call.server.clock.NowMs();
    // The current, unfinished hour is the last slot, hence the + 1: 48 hours up to hour 480000
    // start at 479953. Days work the same way.
    const int64_t lastHour = now / kHourMs, firstHour = lastHour - hours + 1;
    const int64_t today = now / kDayMs, firstDay = today - days + 1;
    // Secured wraps Guarded from outside so that a reply Guarded makes itself gets the headers
    // too. Answer has already applied them, and setting them twice changes nothing.
    return Secured(Guarded([&] {
        ordered_json out;
        out["now"] = now;
        // Sent in milliseconds although the queries count in hours and days; slot i of a series
        // begins i hours or days after this.
        out["firstHour"] = firstHour * kHourMs;
        out["firstDay"] = firstDay * kDayMs;
        out["hours"] = hours;
        out["days"] = days;
        call.server.store->Transact([&](StoreSession& s) {
            ordered_json names = ordered_json::array();
            for (const SqlRow& r : s.Query("SELECT name, SUM(events) FROM report_event_hours WHERE hour >= $1"
                                           " GROUP BY name ORDER BY SUM(events) DESC, name LIMIT 200",
                                           {firstHour}))
                names.push_back({{"name", r.Text(0)}, {"events", r.Int(1)}});
            // With no names asked for, the chart takes the five busiest, as the list is sorted by
            // event count. This has to come before names is moved away below.
            if (chosen.empty())
                for (size_t i = 0; i < names.size() && i < 5; ++i) chosen.push_back(names[i]["name"]);
            out["names"] = std::move(names);

            std::map<std::string, std::vector<int64_t>> series;
            // Filled with zeros first, so a name without events still gets a series of full
            // length.
            for (const std::string& n : chosen) series[n].assign(static_cast<size_t>(hours), 0);
            if (!chosen.empty()) {
                // $1 is the hour and the names follow from $2, which is why Placeholders starts at
                // 2.
                std::vector<SqlValue> values{firstHour};
                for (const std::string& n : chosen) values.emplace_back(n);
                for (const SqlRow& r : s.Query("SELECT name, hour, events FROM report_event_hours WHERE hour >= $1"
                                               " AND name IN " + Placeholders(2, chosen.size()),
                                               values)) {
                    const int64_t h = r.Int(1);
                    if (h >= firstHour && h <= lastHour) series[r.Text(0)][static_cast<size_t>(h - firstHour)] += r.Int(2);
                }
            }
            ordered_json chart = ordered_json::array();
            // Walks chosen rather than the map, which would put the names in alphabetical order
            // instead of the order asked for.
            for (const std::string& n : chosen) chart.push_back({{"name", n}, {"counts", series[n]}});
            out["series"] = std::move(chart);

            SqlRows runs = s.Query("SELECT server_ms / 86400000, COUNT(*) FROM report_logins WHERE server_ms >= $1"
                                   " GROUP BY server_ms / 86400000",
                                   {firstDay * kDayMs});
            // A device counts once per day but again on the next, so these figures can't be added
            // up into a number of devices for the whole span.
            SqlRows devices = s.Query("SELECT server_ms / 86400000, COUNT(DISTINCT device) FROM report_logins"
                                      " WHERE server_ms >= $1 GROUP BY server_ms / 86400000",
                                      {firstDay * kDayMs});
            out["runs"] = DayCounts(runs, firstDay, days);
            out["devices"] = DayCounts(devices, firstDay, days);

            // The phone host's ad impressions carry the ad network's revenue.
            std::vector<int64_t> impressions(static_cast<size_t>(days), 0);
            std::vector<double> revenue(static_cast<size_t>(days), 0);
            for (const SqlRow& r : s.Query("SELECT hour / 24, SUM(events), SUM(revenue) FROM report_event_hours"
                                           " WHERE hour >= $1 AND name LIKE 'Uparpu%Show' GROUP BY hour / 24",
                                           {firstDay * 24})) {
                // DayCounts handles a single whole-number column, so this query with its two sums
                // places its rows itself, under the same bounds.
                const int64_t d = r.Int(0) - firstDay;
                if (d < 0 || d >= days) continue;
                impressions[static_cast<size_t>(d)] += r.Int(1);
                revenue[static_cast<size_t>(d)] += r.Real(2);
            }
            out["impressions"] = impressions;
            out["revenue"] = revenue;
        });
        // Stay empty if the query fails before filling them, and then chart as zeros; "available"
        // tells that from days without orders.
        SqlRows placed, paid;
        const bool orders = OrderQuery(*call.server.store, [&](StoreSession& s) {
            placed = s.Query(kOrdersPlacedPerDay, {firstDay * kDayMs});
            paid = s.Query(kOrdersPaidPerDay, {firstDay * kDayMs});
        });
        out["orders"] = {{"available", orders},
                         {"claims", DayCounts(placed, firstDay, days)},
                         {"payouts", DayCounts(paid, firstDay, days)}};
        return Answer(out, "ok");
    }));
}

HttpReply Events(ServerCall& call) {
    if (auto refused = Refusal(call)) return *refused;
    auto params = ReadParams(call);
    if (!params) return Secured(Refused(400, "malformed query"));
    const std::string name = params->Text("name", 128), player = params->Text("player", 64);
    const int64_t limit = params->Int("limit", 100, 1, 500);
    // For paging back: the lowest id already shown, as rows come newest first. 0 means no such
    // limit.
    const int64_t before = params->Int("before", 0, 0, INT64_MAX);
    if (!params->error.empty()) return Secured(Refused(400, params->error));
    // The filters as bound values; only which of them apply shapes the text.
    std::string where;
    std::vector<SqlValue> values;
    auto add = [&](const char* condition, SqlValue v) {
        // Pushed first, so that the size is already this value's number. With a name and a before
        // id the text becomes " WHERE name = $1 AND id < $2", and the limit is $3.
        values.push_back(std::move(v));
        where += (where.empty() ? " WHERE " : " AND ") + std::string(condition) + std::to_string(values.size());
    };
    if (!name.empty()) add("name = $", name);
    if (!player.empty()) add("player = $", player);
    if (before > 0) add("id < $", before);
    // Must come after the filters, since the statement takes the last number for its LIMIT.
    values.emplace_back(limit);
    const std::string sql = "SELECT id, server_ms, client_ms, name, player, device, params FROM report_events" + where +
                            " ORDER BY id DESC LIMIT $" + std::to_string(values.size());
    return Secured(Guarded([&] {
        ordered_json events = ordered_json::array();
        call.server.store->Transact([&](StoreSession& s) {
            for (const SqlRow& r : s.Query(sql, values))
                events.push_back({{"id", r.Int(0)},
                                  {"time", r.Int(1)},
                                  {"clientTime", r.Int(2)},
                                  {"name", r.Text(3)},
                                  {"player", r.Text(4)},
                                  {"device", Short(r.Text(5))},
                                  {"params", StoredJson(r.Text(6))}});
        });
        // Taken before the move: arguments are evaluated in no fixed order, so a size() call
        // within the Answer call might see an emptied array.
        const size_t n = events.size();
        return Answer({{"events", std::move(events)}}, "ok, " + std::to_string(n) + " events");
    }));
}

HttpReply Players(ServerCall& call) {
    if (auto refused = Refusal(call)) return *refused;
    auto params = ReadParams(call);
    if (!params) return Secured(Refused(400, "malformed query"));
    const int64_t limit = params->Int("limit", 100, 1, 500);
    if (!params->error.empty()) return Secured(Refused(400, params->error));
    const ServerRules& rules = *call.server.rules;
    return Secured(Guarded([&] {
        ordered_json players = ordered_json::array();
        std::vector<SqlValue> ids;
        call.server.store->Transact([&](StoreSession& s) {
            for (const SqlRow& r : s.Query("SELECT id, device, country, gold, cash, passes_paid, gifts_paid, created_ms,"
                                           " updated_ms FROM players ORDER BY updated_ms DESC, id DESC LIMIT $1",
                                           {limit})) {
                const CountryRule& country = rules.Country(static_cast<int>(r.Int(2)));
                players.push_back({{"id", r.Int(0)},
                                   {"device", Short(r.Text(1))},
                                   {"country", country.countryCode},
                                   {"currency", country.currencySymbol},
                                   {"gold", r.Int(3)},
                                   {"cash", Money::ToText(r.Int(4))},
                                   {"passes", r.Int(5)},
                                   {"gifts", r.Int(6)},
                                   {"created", r.Int(7)},
                                   {"updated", r.Int(8)},
                                   {"orders", ordered_json::array()}});
                // Kept for the order query, which binds one placeholder per listed player.
                ids.emplace_back(r.Int(0));
            }
        });
        // Keyed by player id. A new entry starts as null and turns into an array at its first
        // push_back.
        std::map<int64_t, ordered_json> orders;
        // With no players the query is skipped, since its IN list would be empty, and the orders
        // are reported as available without the table being tried.
        const bool available = ids.empty() || OrderQuery(*call.server.store, [&](StoreSession& s) {
            for (const SqlRow& r : s.Query(kPlayerOrders + Placeholders(1, ids.size()) + " ORDER BY id", ids))
                orders[r.Int(0)].push_back({{"id", r.Int(1)}, {"cashId", r.Int(2)}, {"step", r.Int(3)}, {"status", r.Text(4)}});
        });
        // Players without orders keep the empty array they were given above, so the page finds a
        // list in either case.
        for (auto& p : players)
            if (auto it = orders.find(p["id"].get<int64_t>()); it != orders.end()) p["orders"] = std::move(it->second);
        const size_t n = players.size();
        return Answer({{"players", std::move(players)}, {"ordersAvailable", available}},
                      "ok, " + std::to_string(n) + " players");
    }));
}

// Lists the newest error reports first. The client's time is passed on as stored text here,
// whereas Events sends it as a number, and the stack goes out in full.
HttpReply Errors(ServerCall& call) {
    if (auto refused = Refusal(call)) return *refused;
    auto params = ReadParams(call);
    if (!params) return Secured(Refused(400, "malformed query"));
    const int64_t limit = params->Int("limit", 50, 1, 500);
    if (!params->error.empty()) return Secured(Refused(400, params->error));
    return Secured(Guarded([&] {
        ordered_json errors = ordered_json::array();
        call.server.store->Transact([&](StoreSession& s) {
            for (const SqlRow& r : s.Query("SELECT id, server_ms, device, app, version, client_time, error_condition,"
                                           " stack FROM error_reports ORDER BY id DESC LIMIT $1",
                                           {limit}))
                errors.push_back({{"id", r.Int(0)},
                                  {"time", r.Int(1)},
                                  {"device", Short(r.Text(2))},
                                  {"app", r.Text(3)},
                                  {"version", r.Text(4)},
                                  {"clientTime", r.Text(5)},
                                  {"condition", r.Text(6)},
                                  {"stack", r.Text(7)}});
        });
        const size_t n = errors.size();
        return Answer({{"errors", std::move(errors)}}, "ok, " + std::to_string(n) + " errors");
    }));
}

}  // namespace morvelith::server::dashboard

/*
 * Runs the analytics handlers and the dashboard's API through the route table against a real
 * store, once per engine, with no network in between. A test posts a body as a tracker would, then
 * checks the reply, its logResult line and what was kept, either by SQL on the report tables or
 * through the dashboard's JSON. The rules and the clock belong to the fixture, so a test changes
 * limits or moves hours and days between two calls. SetUp must have put the store and the rules
 * into the context before the first request is sent.
 */
#include "server/routes/Report.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <regex>

#include <nlohmann/json.hpp>

#include "server/GameService.h"
#include "server/routes/RouteTable.h"
#include "server/tests/support/ServerProcess.h"
#include "server/tests/support/TestPostgres.h"

namespace morvelith::server {
namespace {

using nlohmann::json;
using report::HashedId;
using report::Unframe;

// The tables AllRows adds up and the login test searches for raw ids. A report table missing here
// could keep a row of a refused body, or a plain id, without a test noticing.
constexpr const char* kTables[] = {"report_logins", "report_events", "report_event_hours", "track_events",
                                   "error_reports"};

// The analytics routes and the dashboard's API as the route table reaches
// them, on both store engines, without HTTP around them.
class AnalyticsTest : public ::testing::TestWithParam<std::string> {
protected:
    // The rules start as the default file has them, so a test that depends on a particular limit
    // sets it itself. The context gets the address of rules_, which is why a change made later in
    // a test body still reaches the next request.
    void SetUp() override {
        rules_ = ServerRules::FromFile(MORVELITH_SERVER_DEFAULT_RULES);
        if (GetParam() == "postgresql") {
            MORVELITH_REQUIRE_POSTGRES();
            db_ = std::make_unique<testing::TestDatabase>();
            store_ = Store::Open(db_->Url());
        } else {
            // The file lies in the fixture's own temporary directory, so each test begins with an
            // empty store.
            store_ = Store::Open((dir_.Path() / "store.sqlite").string());
        }
        context_.store = store_.get();
        context_.rules = &rules_;
    }

    // Does what a server would do with a parsed request: finds the route, builds the call around
    // the shared context and runs the handler. By default the request looks like one from this
    // machine, with a loopback Host, because the dashboard refuses others; the last two parameters
    // let a test change that.
    HttpReply Send(const std::string& method, const std::string& target, const std::string& body = "",
                   bool loopback = true, const std::string& host = "127.0.0.1:47443") {
        const Route* route = FindRoute(method, target);
        EXPECT_TRUE(route && route->server) << method << " " << target;
        // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a
        // value, so this return keeps a missing route from being a null dereference. The caller
        // then goes on with an empty reply and reports its own mismatch too.
        if (!route || !route->server) return {};
        HttpRequest request{method, target, body, std::nullopt, std::nullopt, "127.0.0.1", loopback, host};
        ServerCall call{request, context_};
        return route->server(call);
    }
    // Parsing without exceptions turns a body that is not JSON into a discarded value, so the
    // failure shows up in the checks and not as a throw from the parser.
    json Api(const std::string& target) {
        HttpReply r = Send("GET", target);
        EXPECT_EQ(r.status, 200) << target << ": " << r.body;
        return json::parse(r.body, nullptr, false);
    }
    // The table name is pasted into the SQL, so pass only names written in the test. The count
    // leaves the transaction through the captured variable.
    int64_t Rows(const std::string& table) {
        int64_t n = 0;
        store_->Transact([&](StoreSession& s) { n = s.Query("SELECT COUNT(*) FROM " + table)[0].Int(0); });
        return n;
    }
    int64_t AllRows() {
        int64_t n = 0;
        for (const char* t : kTables) n += Rows(t);
        return n;
    }
    SqlRows Select(const std::string& sql) {
        SqlRows rows;
        store_->Transact([&](StoreSession& s) { rows = s.Query(sql); });
        return rows;
    }

    // clientTime is the phone's time in milliseconds. The tests use tiny values such as 1 or 2000,
    // since the store sorts events into hours by the server's clock and not by this field.
    static json Record(const std::string& name, int64_t time, json params = json::object()) {
        return {{"eventName", name}, {"clientTime", time}, {"extendParams", std::move(params)}};
    }
    // A braced list of records becomes a JSON array, because its elements are objects and not name
    // and value pairs. The envelope is the same for each call, so the same record in two batches
    // is a repeat unless the device differs.
    static json Batch(json records, const std::string& device = "udid-1", const std::string& player = "7") {
        return {{"version", "1.0.0"}, {"gamePackage", "cn.vesk.morvelith"}, {"deviceUDID", device},
                {"userType", "A"},    {"playerId", player},                  {"batchTrackData", std::move(records)}};
    }
    // The target begins with two slashes, as do the login's below, and the route table has to find
    // it in that form.
    HttpReply PostBatch(const json& batch) { return Send("POST", "//report/batch/event", batch.dump()); }

    // Members are destroyed in reverse order, so store_, declared last, closes before the database
    // and the directory it lives in are removed. context_ is built from options_, clock_ and
    // faults_ and has to stay below them.
    testing::TempDir dir_;
    std::unique_ptr<testing::TestDatabase> db_;
    ServerRules rules_;
    ServerOptions options_;
    ServerClock clock_;
    FaultInjector faults_;
    ServerContext context_{options_, clock_, faults_};
    std::unique_ptr<Store> store_;
};

TEST_P(AnalyticsTest, ALoginIsKeptWithoutThePhonesIdsAndAnsweredWithTheRulesEventTable) {
    rules_.report.intervalTime = 12;
    rules_.report.poolSize = 40;
    rules_.report.events = {{"LevelStart", 7, 0}, {"Max_Banner_Show", 0, 1}};
    // deviceIdfa and AndroidID share one value, so a single search string below covers both
    // fields.
    json login = {{"device", "android"}, {"deviceModel", "Desk"}, {"operatingSystem", "Linux"}, {"version", "1.0.0"},
                  {"deviceIdfa", "a1b2c3"}, {"internet", "ReachableViaLocalAreaNetwork"}, {"gamePackage", "cn.vesk"},
                  {"deviceUDID", "udid-1"}, {"channel", "default"}, {"AndroidID", "a1b2c3"}, {"IMEI", "860000000000001"},
                  {"OAID", "oaid-1"}, {"playerId", ""}, {"userType", "A"}};
    HttpReply r = Send("POST", "//report/login", login.dump());
    ASSERT_EQ(r.status, 200) << r.body;
    // Both sides are parsed first, so spacing and key order do not matter, but the events must
    // come in the order of the rules. loginRetryCount is not set in this test: the expected 3
    // depends on a value from outside it.
    EXPECT_EQ(json::parse(r.body), json::parse(R"({"intervalTime":12,"poolSize":40,"loginRetryCount":3,
        "data":[{"id":7,"name":"LevelStart","off":0},{"id":0,"name":"Max_Banner_Show","off":1}]})"));
    SqlRows rows = Select("SELECT device, player, version, channel, user_type FROM report_logins");
    ASSERT_EQ(rows.size(), 1u);
    // The same key that a player's record holds, as the players test below builds it, so a run can
    // be matched to a player without the raw id.
    EXPECT_EQ(rows[0].Text(0), GameService::DeviceKey("udid-1"));
    EXPECT_EQ(rows[0].Text(3), "default");
    EXPECT_EQ(rows[0].Text(4), "A");
    // Searches each column of each row for the ids as substrings, so an id buried inside a longer
    // JSON text is found as well as one in a column of its own.
    for (const char* table : kTables)
        for (const SqlRow& row : Select(std::string("SELECT * FROM ") + table))
            for (size_t i = 0; i < row.values.size(); ++i)
                for (const char* id : {"860000000000001", "oaid-1", "a1b2c3", "udid-1"})
                    EXPECT_EQ(row.Text(i).find(id), std::string::npos) << table << " keeps " << id;
    // The batch answer carries the same table.
    EXPECT_EQ(json::parse(PostBatch(Batch({Record("A", 1)})).body)["data"].size(), 2u);
}

// A record is recognised by its device, name, time and parameters together: change one of them and
// it is a new record.
TEST_P(AnalyticsTest, EachRecordIsStoredOnceWhateverTimesItArrives) {
    const json batch = Batch({Record("LevelStart", 1000, {{"level", "1"}}), Record("LevelEnd", 2000, {{"level", "1"}}),
                              Record("LevelEnd", 2000, {{"level", "1"}}),  // the same in one millisecond: once
                              Record("LevelEnd", 2000, {{"level", "2"}})});
    HttpReply first = PostBatch(batch);
    ASSERT_EQ(first.status, 200) << first.body;
    // Four arrive, but the second and third are equal, so three are new. "Stored before" thus also
    // counts a repeat inside the same batch, not just one from an earlier batch.
    EXPECT_EQ(first.logResult, "ok, 4 records, 3 new, 1 stored before");
    // The answer was lost: the same bytes again, and again with one more.
    EXPECT_EQ(PostBatch(batch).logResult, "ok, 4 records, 0 new, 4 stored before");
    json more = batch;
    more["batchTrackData"].push_back(Record("LevelStart", 3000, {{"level", "2"}}));
    // The four old records, the inner repeat included, count as stored before, and just the added
    // LevelStart at 3000 is new.
    EXPECT_EQ(PostBatch(more).logResult, "ok, 5 records, 1 new, 4 stored before");
    // Another device's identical record is its own.
    EXPECT_EQ(PostBatch(Batch({Record("LevelStart", 1000, {{"level", "1"}})}, "udid-2")).logResult, "ok, 1 record, 1 new");

    // 3 + 0 + 1 + 1 new records over the four posts.
    EXPECT_EQ(Rows("report_events"), 5);
    // The hourly counters may grow only by new records, or a resent batch would inflate the
    // dashboard. LevelStart is 3: times 1000 and 3000 from the first device and 1000 from the
    // second. The += joins rows of one name should the posts fall into two hours.
    std::map<std::string, int64_t> hours;
    for (const SqlRow& r : Select("SELECT name, events FROM report_event_hours")) hours[r.Text(0)] += r.Int(1);
    EXPECT_EQ(hours, (std::map<std::string, int64_t>{{"LevelEnd", 2}, {"LevelStart", 3}}));
}

TEST_P(AnalyticsTest, IdentifiersInParametersAreKeptAsHashesAndAdRevenueIsCounted) {
    ASSERT_EQ(PostBatch(Batch({Record("Uparpu_RewardedVideo_Show", 1,
                                      {{"publisher_revenue", "0.012"}, {"adunit_format", "RewardedVideo"},
                                       {"account", "player@example.com"}, {"IMEI", "860000000000001"}}),
                               Record("Uparpu_RewardedVideo_Show", 2, {{"publisher_revenue", "0,5"}})}))
                  .status,
              200);
    // The list is newest first, so index 1 is the first record of the batch, the one with the
    // identifiers.
    json events = Api("/dashboard/api/events")["events"];
    ASSERT_EQ(events.size(), 2u);
    const json& params = events[1]["params"];
    EXPECT_EQ(params["account"], HashedId("player@example.com"));
    EXPECT_EQ(params["IMEI"], HashedId("860000000000001"));
    EXPECT_EQ(params["adunit_format"], "RewardedVideo");
    // The dashboard shows the first eight characters of the device key, not the whole key.
    EXPECT_EQ(events[1]["device"], GameService::DeviceKey("udid-1").substr(0, 8));
    EXPECT_EQ(events[1]["player"], "7");
    json overview = Api("/dashboard/api/overview?days=1");
    // One day gives arrays of one element. Both shows count as impressions, but "0,5" with a comma
    // is no readable revenue, so the sum stays at 0.012.
    EXPECT_EQ(overview["impressions"], json::array({2}));
    EXPECT_DOUBLE_EQ(overview["revenue"][0].get<double>(), 0.012) << "a revenue in another form counts nothing";
}

TEST_P(AnalyticsTest, BadBodiesAreRefusedWholeAndStoreNothing) {
    // Just over the sizes a name and a value may have: 129 characters, and 32 KiB plus one byte.
    // The same 129 is used below for a device id.
    const std::string name129(129, 'n'), value(32 * 1024 + 1, 'v');
    json many = json::array(), manyParams = json::object();
    // One record more than kMaxBatchRecords. This is the case answered with 413; the others get
    // 400.
    for (int i = 0; i < 1001; ++i) many.push_back(Record("E", i));
    for (int i = 0; i < 201; ++i) manyParams["k" + std::to_string(i)] = "v";
    // A valid batch; cut in half below, it is JSON that ends too early, as after a broken upload.
    const std::string good = Batch({Record("LevelStart", 1)}).dump();
    // A complete error report header. Without the closing zero bytes it is refused, and with four
    // of them it is accepted at the end of this test, which shows that the framing alone made the
    // difference.
    std::string framed = "APPIdentifier:a\nAppVersion:1\nUDID:u\nIDFA:i\nIMEI:m\nTime:t\nErrorCondition:c\nErrorStackTrace\n";
    const std::string shortFramed = framed + std::string(4, '\0');
    // Each case is a request wrong in one respect. They share one store, which works because none
    // of them may leave a row behind.
    struct Case {
        const char* method;
        std::string target, body;
        int status;
    } cases[] = {
        {"POST", "//report/login", "", 400},
        {"POST", "//report/login", "[1]", 400},
        {"POST", "//report/login", R"({"device":"android"})", 400},
        {"POST", "//report/login", R"({"deviceUDID":""})", 400},
        {"POST", "//report/login", R"({"deviceUDID":17})", 400},
        {"POST", "//report/login", json{{"deviceUDID", std::string(129, 'd')}}.dump(), 400},
        {"POST", "//report/login", R"({"deviceUDID":"u","playerId":["7"]})", 400},
        {"POST", "//report/login", R"({"deviceUDID":"u\u0000x"})", 400},
        {"POST", "//report/batch/event", good.substr(0, good.size() / 2), 400},
        {"POST", "//report/batch/event", R"({"deviceUDID":"u"})", 400},
        {"POST", "//report/batch/event", R"({"deviceUDID":"u","batchTrackData":{}})", 400},
        {"POST", "//report/batch/event", Batch({Record("A", 1), 5}).dump(), 400},
        {"POST", "//report/batch/event", Batch({{{"clientTime", 1}}}).dump(), 400},
        {"POST", "//report/batch/event", Batch({Record("", 1)}).dump(), 400},
        {"POST", "//report/batch/event", Batch({Record(name129, 1)}).dump(), 400},
        {"POST", "//report/batch/event", Batch({{{"eventName", 3}, {"clientTime", 1}}}).dump(), 400},
        {"POST", "//report/batch/event", Batch({{{"eventName", "A"}, {"clientTime", "1"}}}).dump(), 400},
        {"POST", "//report/batch/event", Batch({{{"eventName", "A"}, {"clientTime", 1.5}}}).dump(), 400},
        {"POST", "//report/batch/event", Batch({Record("A", -1)}).dump(), 400},
        {"POST", "//report/batch/event", Batch({Record("A", 99999999999999)}).dump(), 400},
        {"POST", "//report/batch/event", Batch({{{"eventName", "A"}, {"clientTime", 1}, {"extendParams", {1}}}}).dump(), 400},
        {"POST", "//report/batch/event", Batch({Record("A", 1, {{"k", {{"nested", "x"}}}})}).dump(), 400},
        {"POST", "//report/batch/event", Batch({Record("A", 1, {{"k", 5}})}).dump(), 400},
        {"POST", "//report/batch/event", Batch({Record("A", 1, {{"k", value}})}).dump(), 400},
        {"POST", "//report/batch/event", Batch({Record("A", 1, manyParams)}).dump(), 400},
        {"POST", "//report/batch/event", Batch({Record("A", 1, {{"k", std::string("a\0b", 3)}})}).dump(), 400},
        {"POST", "//report/batch/event", Batch({Record("A", 1)}, "").dump(), 400},
        {"POST", "//report/batch/event", Batch(many).dump(), 413},
        {"GET", "/ocean/track/event/", "", 400},
        {"GET", "/ocean/track/event/?eventId=abc&device=android", "", 400},
        {"GET", "/ocean/track/event/?eventId=-1", "", 400},
        {"GET", "/ocean/track/event/?eventId=100&a=1&a=2", "", 400},
        {"GET", "/ocean/track/event/?eventId=100&a=%2", "", 400},
        {"GET", "/ocean/track/event/?eventId=100&a=%00", "", 400},
        {"GET", "/ocean/track/event/?eventId=100&a=%FF%FE", "", 400},
        {"GET", "/ocean/track/event/?eventId=100&a=" + std::string(2049, 'x'), "", 400},
        {"POST", "/MusicError", "", 400},
        {"POST", "/MusicError", framed, 400},                               // no framing
        {"POST", "/MusicError", std::string("\0\0\0\0\0\x09xx\0\0", 10), 400},  // says 9 bytes, has 10
        {"POST", "/MusicError", std::string(40000, 'x') + std::string(4, '\0'), 400},  // too long for the short framing
        {"POST", "/MusicError", "Hello" + std::string(4, '\0'), 400},       // no header
        {"POST", "/MusicError", shortFramed.substr(0, 40) + std::string(4, '\0'), 400},
    };
    // eventId counts as a pair too, so the 64 added here make 65.
    std::string pairs = "/ocean/track/event/?eventId=100";
    for (int i = 0; i < 64; ++i) pairs += "&p" + std::to_string(i) + "=1";
    for (const auto& c : cases) {
        // Dumping the body as a JSON string makes zero bytes readable in the trace. The dump
        // throws on invalid UTF-8, so a new case with such bytes among the first 80 of its body
        // needs another trace.
        SCOPED_TRACE(c.method + std::string(" ") + c.target.substr(0, 60) + " " + json(c.body.substr(0, 80)).dump());
        HttpReply r = Send(c.method, c.target, c.body);
        EXPECT_EQ(r.status, c.status) << r.body;
        // rfind with position 0 tests for a prefix: it gives 0 when the line starts with the text
        // and npos otherwise.
        EXPECT_EQ(r.logResult.rfind("refused: ", 0), 0u) << r.logResult;
        // Counted after each case, so a row left behind is reported under the request that wrote
        // it.
        EXPECT_EQ(AllRows(), 0);
    }
    EXPECT_EQ(Send("GET", pairs).status, 400) << "65 pairs";
    EXPECT_EQ(AllRows(), 0);
    EXPECT_EQ(Send("POST", "/MusicError", shortFramed).status, 200) << "the same framing, whole";
}

TEST_P(AnalyticsTest, TrackEventsKeepTheirPairsInOrderWithTheDeviceHashedAndNoLocation) {
    // The escaped "&" and "=" in ryTID check that the query is split before its values are
    // decoded; the other way round, "t&x=y" would fall apart into two pairs.
    HttpReply r = Send("GET", "/ocean/track/event/?eventId=104&device=android&OaidOrIdfv=oaid-1&AndroidIdOrIdfa=a1b2"
                              "&deviceUDID=udid-1&IMEI=&geo=31.2%2C121.5&userAgent=Desk%20Top%2F1&ryTID=t%26x%3Dy"
                              "&hbAmount=1.5");
    ASSERT_EQ(r.status, 200) << r.body;
    SqlRows rows = Select("SELECT event_id, device, params FROM track_events");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Int(0), 104);
    // The column holds the device key, while the deviceUDID among the parameters is kept as a
    // HashedId.
    EXPECT_EQ(rows[0].Text(1), GameService::DeviceKey("udid-1"));
    // ordered_json keeps the order of insertion where plain json would sort the keys, so comparing
    // the dumps also checks the order of the pairs. eventId is missing because it has its own
    // column, geo because it is dropped, and the empty IMEI stays empty.
    nlohmann::ordered_json kept = {{"device", "android"},      {"OaidOrIdfv", HashedId("oaid-1")},
                                   {"AndroidIdOrIdfa", HashedId("a1b2")}, {"deviceUDID", HashedId("udid-1")},
                                   {"IMEI", ""},                 {"userAgent", "Desk Top/1"},
                                   {"ryTID", "t&x=y"},           {"hbAmount", "1.5"}};
    EXPECT_EQ(rows[0].Text(2), kept.dump());
}

TEST_P(AnalyticsTest, ErrorReportsOfBothFramingsAreKeptWithTheHeadersIdsHashed) {
    const std::string header = "APPIdentifier:cn.vesk.morvelith\nAppVersion:1.0.0\nUDID:udid-1\nIDFA:idfa-1\n"
                               "IMEI:860000000000001\nTime:01/02/2027 10:00:00\nErrorCondition:";
    // One size for each framing: 300 + 4 is below 32768 and takes the short form, 40000 + 4 is not
    // and takes the long one.
    for (size_t size : {size_t(300), size_t(40000)}) {
        SCOPED_TRACE(size);
        // The stack text follows its ErrorStackTrace tag with nothing in between, so the reader
        // has to cut right after the tag. The condition ends at the line break before it.
        std::string message = header + "boom " + std::to_string(size) + "\nErrorStackTraceat Board.Pop()\n";
        // Pads with x and a final newline to exactly the wanted size. The text so far must be
        // shorter than that size, because the subtraction is unsigned and would wrap to a huge
        // number.
        message += std::string(size - message.size() - 1, 'x') + "\n";
        ASSERT_EQ(message.size(), size);
        std::string body;
        if (size + 4 < 32768) {
            body = message + std::string(4, '\0');
        } else {
            // The length counts the whole body: two zero bytes, four length bytes, the message and
            // two closing zero bytes. For 40000 that is 40008, or 0x9C48, which is what the check
            // of the first six bytes expects.
            const uint32_t n = static_cast<uint32_t>(size + 8);
            body = std::string(2, '\0') + char(n >> 24) + char(n >> 16 & 0xFF) + char(n >> 8 & 0xFF) + char(n & 0xFF) +
                   message + std::string(2, '\0');
            EXPECT_EQ(body.substr(0, 6), std::string("\0\0\0\0\x9c\x48", 6));
        }
        EXPECT_EQ(Unframe(body), message);
        ASSERT_EQ(Send("POST", "/MusicError", body).status, 200);
    }
    json errors = Api("/dashboard/api/errors")["errors"];
    ASSERT_EQ(errors.size(), 2u);
    // Newest first again: the 40000 byte report was sent second.
    EXPECT_EQ(errors[0]["condition"], "boom 40000");
    EXPECT_EQ(errors[1]["condition"], "boom 300");
    EXPECT_EQ(errors[1]["stack"].get<std::string>().rfind("at Board.Pop()\n", 0), 0u);
    EXPECT_EQ(errors[1]["version"], "1.0.0");
    SqlRows kept = Select("SELECT message FROM error_reports ORDER BY id");
    // Ordered by id, the first row is the 300 byte report. The line breaks in the search text make
    // sure that each hash stands alone as the value of its header line, with the lines still in
    // their order.
    EXPECT_NE(kept[0].Text(0).find("\nUDID:" + HashedId("udid-1") + "\nIDFA:" + HashedId("idfa-1") + "\nIMEI:" +
                                   HashedId("860000000000001") + "\nTime:"),
              std::string::npos);
    for (const char* id : {"udid-1", "idfa-1", "860000000000001"})
        EXPECT_EQ(kept[0].Text(0).find(id), std::string::npos) << id;
}

TEST_P(AnalyticsTest, WhatIsOlderThanTheRulesKeepIsDeleted) {
    rules_.report.keepDays = 30;
    ASSERT_EQ(PostBatch(Batch({Record("Old", 1)})).status, 200);
    ASSERT_EQ(Send("GET", "/ocean/track/event/?eventId=100").status, 200);
    // The clock advances in seconds: 31 days, one more than the rules keep.
    clock_.Advance(31LL * 24 * 3600);
    // Forced, because an earlier prune in the same process could otherwise hold this one back for
    // up to an hour.
    EXPECT_EQ(report::Prune(*store_, rules_, clock_.NowMs(), true), 3) << "the event, its hour and the track event";
    ASSERT_EQ(PostBatch(Batch({Record("New", 2)})).status, 200);
    // Only the new event may be listed, and only its hour counted, so neither table still carries
    // the old one.
    EXPECT_EQ(Api("/dashboard/api/events")["events"].size(), 1u);
    EXPECT_EQ(Rows("report_event_hours"), 1);
}

TEST_P(AnalyticsTest, TheOverviewCountsEventsPerHourRunsPerDayAndTheChosenNames) {
    // Hour 0 gets one LevelEnd, hour 1 two and hour 2 three, with one LevelStart and one login
    // each. Times such as 200, 201, 202 and 250 differ within a name, so no record is dropped as a
    // repeat.
    for (int hour = 0; hour < 3; ++hour) {
        json records = json::array();
        for (int i = 0; i <= hour; ++i) records.push_back(Record("LevelEnd", hour * 100 + i));
        records.push_back(Record("LevelStart", hour * 100 + 50));
        ASSERT_EQ(PostBatch(Batch(records)).status, 200);
        ASSERT_EQ(Send("POST", "//report/login", R"({"deviceUDID":"udid-1"})").status, 200);
        // Also advances after the last round, so the current hour is empty and the four hour
        // series ends in 0.
        clock_.Advance(3600);
    }
    json o = Api("/dashboard/api/overview?hours=4&names=LevelEnd");
    ASSERT_EQ(o["series"].size(), 1u);
    EXPECT_EQ(o["series"][0]["name"], "LevelEnd");
    EXPECT_EQ(o["series"][0]["counts"], json::array({1, 2, 3, 0}));
    // The names parameter picks the series but does not narrow this list: LevelStart is still
    // there, after LevelEnd with its 1 + 2 + 3 = 6 events.
    EXPECT_EQ(o["names"][0], json({{"name", "LevelEnd"}, {"events", 6}}));
    EXPECT_EQ(o["names"][1], json({{"name", "LevelStart"}, {"events", 3}}));
    const int64_t runsToday = o["runs"].back().get<int64_t>();
    // Runs are counted per UTC day, and the three logins can fall on two days, depending on where
    // the clock starts. The sum over the days is 3 either way.
    EXPECT_EQ(std::accumulate(o["runs"].begin(), o["runs"].end(), int64_t(0),
                              [](int64_t a, const json& b) { return a + b.get<int64_t>(); }),
              3);
    EXPECT_GE(runsToday, 1);
    EXPECT_EQ(o["devices"].back(), 1);
    EXPECT_EQ(Api("/dashboard/api/overview")["series"].size(), 2u) << "the top names by default";

    // Values out of range, eleven names and a broken escape are refused, not cut down to something
    // allowed.
    for (const char* bad : {"?hours=0", "?hours=x", "?days=93", "?names=a,b,c,d,e,f,g,h,i,j,k", "?hours=%zz"})
        EXPECT_EQ(Send("GET", std::string("/dashboard/api/overview") + bad).status, 400) << bad;
}

TEST_P(AnalyticsTest, TheEventListFiltersByNameAndPlayerAndPagesBack) {
    json records = json::array();
    // Even i is LevelStart and odd i LevelEnd, so in a fresh store ids 1 to 5 alternate, and the
    // second device's event becomes id 6.
    for (int i = 0; i < 5; ++i) records.push_back(Record(i % 2 ? "LevelEnd" : "LevelStart", i));
    ASSERT_EQ(PostBatch(Batch(records, "udid-1", "7")).status, 200);
    ASSERT_EQ(PostBatch(Batch({Record("LevelEnd", 9)}, "udid-2", "8")).status, 200);
    auto names = [&](const std::string& query) {
        std::vector<std::string> out;
        // The parsed reply needs a name of its own: looping over a part of the temporary would
        // leave the loop reading a destroyed object.
        const json r = Api("/dashboard/api/events" + query);
        for (const auto& e : r["events"]) out.push_back(e["name"].get<std::string>() + e["player"].get<std::string>());
        return out;
    };
    EXPECT_EQ(names("?name=LevelEnd"), (std::vector<std::string>{"LevelEnd8", "LevelEnd7", "LevelEnd7"}));
    EXPECT_EQ(names("?name=LevelEnd&player=7"), (std::vector<std::string>{"LevelEnd7", "LevelEnd7"}));
    EXPECT_EQ(names("?player=8"), (std::vector<std::string>{"LevelEnd8"}));
    EXPECT_EQ(names("?limit=2"), (std::vector<std::string>{"LevelEnd8", "LevelStart7"}));
    // "before" is an exclusive id, so this page holds ids 4 and 3, right after the 6 and 5 of the
    // page above. It relies on ids starting at 1 in the empty store.
    EXPECT_EQ(names("?limit=2&before=5"), (std::vector<std::string>{"LevelEnd7", "LevelStart7"}));
    EXPECT_EQ(names("?name=%27%20OR%201%3D1%20--"), std::vector<std::string>{}) << "a value, never SQL";
    EXPECT_EQ(Send("GET", "/dashboard/api/events?limit=501").status, 400);
}

TEST_P(AnalyticsTest, PlayersShowTheirBalancesAndTheOrderTableWhenTheStoreHasOne) {
    PlayerRecord fresh;
    fresh.deviceKey = GameService::DeviceKey("udid-1");
    fresh.gold = 1234;
    // Cash is kept in hundredths, so 567 is shown as "5.67", while gold is shown as it is.
    fresh.cash = 567;
    int64_t id = 0;
    store_->Transact([&](StoreSession& s) { id = s.FindOrCreatePlayer(fresh).id; });
    json players = Api("/dashboard/api/players");
    ASSERT_EQ(players["players"].size(), 1u);
    const json& p = players["players"][0];
    EXPECT_EQ(p["id"], id);
    EXPECT_EQ(p["gold"], 1234);
    EXPECT_EQ(p["cash"], "5.67");
    EXPECT_EQ(p["currency"], "$");
    EXPECT_EQ(p["device"], fresh.deviceKey.substr(0, 8));

    // Two orders of the cash-out family: one at step 3, one paid out.
    store_->Transact([&](StoreSession& s) {
        // Read once, so both orders carry the same times and land on the same day of the overview.
        // The numbered placeholders let two values fill ten places.
        const int64_t now = clock_.NowMs();
        s.Execute("INSERT INTO orders(id, player_id, cash_id, step, ad, step_start_ms, step_end_ms, type, created_ms,"
                  " updated_ms) VALUES(1, $1, 2, 3, 0, $2, $2, 0, $2, $2), (2, $1, 1, 4, 0, $2, $2, 4, $2, $2)",
                  {id, now});
    });
    players = Api("/dashboard/api/players");
    EXPECT_TRUE(players["ordersAvailable"]);
    EXPECT_EQ(players["players"][0]["orders"],
              json::parse(R"([{"id":1,"cashId":2,"step":3,"status":"open"},{"id":2,"cashId":1,"step":4,"status":"paid out"}])"));
    json orders = Api("/dashboard/api/overview")["orders"];
    EXPECT_TRUE(orders["available"]);
    // Both orders were created today and count as claims, but only the one at step 4 with type 4
    // counts as a payout.
    EXPECT_EQ(orders["claims"].back(), 2);
    EXPECT_EQ(orders["payouts"].back(), 1);
}

TEST_P(AnalyticsTest, TheDashboardIsServedWithItsPolicyToLoopbackClientsOnly) {
    // The files and the API are both listed, because each path has to apply the loopback check and
    // send the policy header itself. A new dashboard path belongs in this list.
    for (const char* path : {"/dashboard", "/dashboard/", "/dashboard/dashboard.js", "/dashboard/dashboard.css", "/dashboard/favicon.svg",
                             "/dashboard/api/overview", "/dashboard/api/events", "/dashboard/api/players",
                             "/dashboard/api/errors"}) {
        SCOPED_TRACE(path);
        HttpReply r = Send("GET", path);
        EXPECT_EQ(r.status, 200) << r.body;
        EXPECT_TRUE(r.noStore);
        EXPECT_NE(std::find(r.headers.begin(), r.headers.end(),
                            std::pair<std::string, std::string>{"Content-Security-Policy", "default-src 'self'"}),
                  r.headers.end());
        EXPECT_EQ(Send("GET", path, "", false).status, 404) << "from another machine";
        for (const char* host : {"localhost:47443", "[::1]:47443", "127.0.0.2"})
            EXPECT_EQ(Send("GET", path, "", true, host).status, 200) << host;
        // A name of another site that resolves to this machine: that site's page may not read it.
        for (const char* host : {"evil.example:47443", "127.0.0.1.evil.example", "", "localhost.:1"})
            EXPECT_EQ(Send("GET", path, "", true, host).status, 404) << host;
    }
    EXPECT_EQ(Send("GET", "/dashboard").contentType, "text/html; charset=utf-8");
    EXPECT_EQ(Send("GET", "/dashboard/dashboard.js").contentType, "text/javascript; charset=utf-8");
    // The page takes nothing from elsewhere and its script writes no markup.
    const std::string page = Send("GET", "/dashboard").body;
    // The raw string needs the delimiter "re", since the pattern itself contains a bracket
    // followed by a quote, which would end a plain one.
    const std::regex link(R"re((src|href)="([^"]*)")re");
    int links = 0;
    // The iterator keeps referring to the page text and to the regex, so both must be named
    // variables that outlive the loop.
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it, ++links)
        EXPECT_EQ((*it)[2].str().rfind("/dashboard/", 0), 0u) << (*it)[0];
    // Without this count the loop would pass on a page where the pattern matches nothing. Adding a
    // link to the page means changing the number.
    EXPECT_EQ(links, 3);
    const std::string style = Send("GET", "/dashboard/dashboard.css").body;
    EXPECT_EQ(style.find("url("), std::string::npos);
    EXPECT_EQ(style.find("@import"), std::string::npos);
    const std::string script = Send("GET", "/dashboard/dashboard.js").body;
    // A plain text search, so even a comment in the script that mentions one of these words fails
    // the test.
    for (const char* markup : {"innerHTML", "outerHTML", "insertAdjacentHTML", "document.write"})
        EXPECT_EQ(script.find(markup), std::string::npos) << markup;
}

// The value is both the engine SetUp chooses and the suffix of the test's name, so it must be made
// of letters, digits or underscores. SetUp opens SQLite for anything other than "postgresql".
INSTANTIATE_TEST_SUITE_P(Engines, AnalyticsTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace morvelith::server

// The trackers' routes of the real morvelith-server over loopback: the paths
// as the game sends them, the body limit of a batch, one log line per
// request with its counts and never an identifier, and a batch whose reply
// is held back after it was stored.
#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <nlohmann/json.hpp>

#include "server/tests/support/ServerProcess.h"

namespace morvelith::server {
namespace {

using nlohmann::json;
using testing::ServerProcess;

// Each record's clientTime is the fixed base plus its index, so Batch(0, 30) spans 1798880000000
// to 1798880000029. Equal arguments give identical batches, which the resend in the second test
// depends on; different ranges give different records.
json Batch(int from, int count) {
    json records = json::array();
    for (int i = from; i < from + count; ++i)
        records.push_back({{"eventName", "LevelEnd"}, {"clientTime", 1798880000000 + i}, {"extendParams", {{"level", "3"}}}});
    return {{"version", "1.0.0"}, {"gamePackage", "cn.vesk.morvelith"}, {"deviceUDID", "udid-7f3a9c"},
            {"userType", "A"},    {"playerId", "12"},                    {"batchTrackData", records}};
}

TEST(ReportRoutes, TheTrackersPathsAnswerAndLogOneLineEachWithoutAnIdentifier) {
    ServerProcess server({"--http", "--debug"});
    httplib::Client c(server.Host(), server.Port());
    // The identifiers sent here, in the batch and in the tracking query are searched for in the
    // log at the end, so a value changed here must be changed in that list too.
    json login = {{"device", "android"}, {"deviceIdfa", "idfa-5b21"}, {"deviceUDID", "udid-7f3a9c"},
                  {"AndroidID", "android-9e0d"}, {"IMEI", "861234567890123"}, {"OAID", "oaid-44c1"}, {"playerId", "12"}};
    auto r = c.Post("//report/login", login.dump(), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(json::parse(r->body)["intervalTime"], 30);
    r = c.Post("//report/batch/event", Batch(0, 30).dump(), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, R"({"data":[]})");
    r = c.Get("/ocean/track/event/?eventId=101&device=android&OaidOrIdfv=oaid-44c1&IMEI=861234567890123"
              "&deviceUDID=udid-7f3a9c&geo=31.2%2C121.5&account=acct-0077");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    const std::string report = "APPIdentifier:cn.vesk.morvelith\nAppVersion:1.0.0\nUDID:udid-7f3a9c\nIDFA:idfa-5b21\n"
                               "IMEI:861234567890123\nTime:01/02/2027 10:00:00\nErrorCondition:boom\nErrorStackTrace\n";
    // The four zero bytes are appended as a counted string, because a plain C string literal would
    // end at the first of them.
    r = c.Post("/MusicError", report + std::string(4, '\0'), "");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);

    // Beyond 1 MiB the front end refuses the body while it is read.
    json big = Batch(100, 1);
    // The padding alone is 1024 * 1024 = 1048576 bytes, so the JSON around it pushes the body past
    // the limit.
    big["batchTrackData"][0]["extendParams"]["pad"] = std::string(1024 * 1024, 'p');
    r = c.Post("//report/batch/event", big.dump(), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);
    // A fresh connection, so that this request does not depend on the state the refused upload
    // left the other one in.
    httplib::Client again(server.Host(), server.Port());
    r = again.Post("//report/batch/event", "{\"deviceUDID\":", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);

    // The fragments end with a space right after the last count or text, so a longer number there
    // would not match, and the time that follows is left open.
    const std::string log = server.Log();
    for (const char* line : {"POST //report/login player=- device=- 200 ok, 0 event rules ",
                             "POST //report/batch/event player=- device=- 200 ok, 30 records, 30 new ",
                             "GET /ocean/track/event/ player=- device=- 200 ok, event 101, 5 pairs ",
                             "POST /MusicError player=- device=- 200 ok, ",
                             "POST //report/batch/event player=- device=- 400 refused: not a JSON object "})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_NE(log.find("refused (413)"), std::string::npos) << log;
    for (const char* id : {"udid-7f3a9c", "idfa-5b21", "android-9e0d", "861234567890123", "oaid-44c1", "31.2",
                           "acct-0077"})
        EXPECT_EQ(log.find(id), std::string::npos) << id << " in\n" << log;
}

// The window a client can be killed in: the batch is stored, its answer
// not yet sent. Sent again, nothing more is stored.
TEST(ReportRoutes, ADelayAfterTheWorkHoldsTheReplyOfABatchAlreadyStored) {
    ServerProcess server({"--http", "--debug"});
    httplib::Client c(server.Host(), server.Port());
    // 999 stands for a failed query; it cannot be mistaken for the 5 events waited for.
    auto events = [&] {
        auto r = c.Get("/dashboard/api/events?name=LevelEnd");
        return r && r->status == 200 ? json::parse(r->body)["events"].size() : size_t(999);
    };
    ASSERT_EQ(c.Post("/debug/fault", R"({"path":"/report/batch/event","kind":"delay","delayMs":800,"phase":"after"})",
                     "application/json")->status,
              200);
    // The launch policy forces a thread of its own: a deferred task would not send the batch until
    // get(), after the polling. The thread also has its own client, since c is busy polling
    // meanwhile.
    auto held = std::async(std::launch::async, [&] {
        httplib::Client slow(server.Host(), server.Port());
        auto start = std::chrono::steady_clock::now();
        auto r = slow.Post("//report/batch/event", Batch(0, 5).dump(), "application/json");
        return std::make_pair(r ? r->status : -1, std::chrono::steady_clock::now() - start);
    });
    // Polling gives up after 700 ms, inside the 800 ms delay, so five events seen by then were
    // stored while the reply was still held. Waiting 800 ms or more would prove nothing about the
    // order.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    while (events() != 5 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(events(), 5u) << "stored before the reply";
    auto [status, took] = held.get();
    EXPECT_EQ(status, 200);
    // Only a lower bound is checked, so a slow machine cannot fail it.
    EXPECT_GE(took, std::chrono::milliseconds(800));
    // These are the same five records as the held batch. The reply is again 200, but the count
    // stays at 5 rather than rising to 10.
    auto r = c.Post("//report/batch/event", Batch(0, 5).dump(), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(events(), 5u);
    EXPECT_NE(server.Log().find("200 ok, 5 records, 5 new, then fault delay "), std::string::npos) << server.Log();
}

}  // namespace
}  // namespace morvelith::server

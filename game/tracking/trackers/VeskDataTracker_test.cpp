#include "game/tracking/trackers/VeskDataTracker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/files/Files.h"
#include "game/ads/AdManager.h"
#include "game/config/JsonTextUtil.h"
#include "game/tracking/DataTrackingManager.h"
#include "engine/net/Http.h"
#include "tests/support/KilledChild.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TrackingTest.h"

namespace {

using testsupport::FakeReportServer;
using VeskGames::Tracking::BatchTrackData;
using VeskGames::Tracking::DataTrackingManager;
using VeskGames::Tracking::TrackParameters;
using VeskGames::Tracking::VeskDataTracker;
using VeskGames::Utils::JsonTextUtil;
using Fault = FakeReportServer::Fault;
using engine::host::desktop::DesktopHost;

constexpr const char* kBatch = "/report/batch/event";
constexpr const char* kLogin = "/report/login";

class VeskDataTrackerTest : public testsupport::TrackingTest {
protected:
    // The tracker started at load, the remote configuration as `edit` makes
    // it, and the run's sampling done.
    void Start(const std::function<void(GameConfig&)>& edit = nullptr) {
        VeskDataTracker::OnLoad();
        Remote(edit);
        Frames(1);
    }
    static void Track(const std::string& name, TrackParameters p = {}, const TrackParameters* atad = nullptr) {
        DataTrackingManager::Instance()->trackEvent(name, &p, atad);
    }
    // Frames of `dt` game seconds, a millisecond of real time apart, for
    // `seconds` of game time.
    void Play(float seconds, float dt = 0.1f) {
        for (float t = 0; t < seconds; t += dt) {
            engine::Engine::Frame(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Runs the upload step now and waits for its login and upload to end.
    void UploadNow() {
        VeskDataTracker::trackBatchTrack(true);
        ASSERT_TRUE(FramesUntil([] { return !VeskDataTracker::LoginInFlight(); }));
        VeskDataTracker::trackBatchTrack(true);
        ASSERT_TRUE(FramesUntil([] { return !VeskDataTracker::UploadInFlight(); }));
    }
    static size_t Pending() { return VeskDataTracker::BatchFiles().Count(); }
    static std::vector<BatchTrackData> BatchRecords() {
        return JsonTextUtil::ReadTextToArray<BatchTrackData>(VeskDataTracker::EventBatchPath).value_or(
            std::vector<BatchTrackData>{});
    }
    std::vector<std::string> StoredNames(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& n : server.EventNames())
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
        return out;
    }
};

TEST_F(VeskDataTrackerTest, TheSamplingDrawDecidesTheWholeRun) {
    for (double probability : {1.0, 0.0}) {
        SCOPED_TRACE(probability);
        engine::Engine::Reset();
        UseAppConfig();
        engine::Files::Delete(engine::Application::persistentDataPath + "/eventBatch.json");
        Start([&](GameConfig& c) { c.openDataTrackerProbability = probability; });
        Track("LevelStart");
        const bool reports = probability == 1.0;
        EXPECT_EQ(VeskDataTracker::shouldTrack, reports);
        EXPECT_TRUE(Logged(reports ? "VeskDataTracker: Init==True" : "VeskDataTracker: Init==False"));
        EXPECT_EQ(Pending(), reports ? 2u : 0u) << "\"VeskDataTracker:Init\" and the event";
    }
}

TEST_F(VeskDataTrackerTest, TheServersTableRenamesAndSwitchesOffEventsAndTheUploadHidesTheDevice) {
    server.LoginAnswer(R"({"intervalTime":30,"poolSize":30,"loginRetryCount":2,
                           "data":[{"id":7,"name":"LevelEnd","off":0},{"id":0,"name":"Muted","off":1}]})");
    Start();
    UploadNow();  // logs in; the table applies from here on
    ASSERT_TRUE(VeskDataTracker::loginSuccess);
    EXPECT_EQ(VeskDataTracker::loginRetryCount, 2);
    Track("LevelEnd", {{"level", "3"}});
    Track("Muted");
    Track("Plain");
    UploadNow();
    const auto events = server.Events();
    ASSERT_EQ(server.EventNames(), (std::vector<std::string>{"VeskDataTracker:Init", "7", "Plain"}));
    EXPECT_EQ(events[1].extendParams.at("level"), "3");
    EXPECT_EQ(events[1].device, "udid-1");
    EXPECT_TRUE(Logged("VeskDataTracker: eventId:LevelEnd, params:{\"eventName\":\"7\""));
    EXPECT_TRUE(Logged("VeskDataTracker: eventId:batchTrackData, params:{\"version\":\"1.0.0\",\"gamePackage\":"));
    EXPECT_TRUE(Logged("\"deviceUDID\":\"<hidden>\""));
    EXPECT_FALSE(Logged("\"deviceUDID\":\"udid-1\"")) << "the login body and the batch are never logged whole";
    const auto login = nlohmann::json::parse(server.Bodies(kLogin).at(0));
    EXPECT_EQ(login["device"], "android");
    EXPECT_EQ(login["IMEI"], "860000000000001");
    EXPECT_EQ(login["channel"], "test");
    EXPECT_EQ(Pending(), 0u);
}

TEST_F(VeskDataTrackerTest, AFullBatchGoesOutAtTheNextFixedStepNotAtTheInterval) {
    Start();
    UploadNow();  // the login; "VeskDataTracker:Init" goes with it
    const float before = engine::Time::time;
    for (int i = 0; i < 30; ++i) Track("Pop" + std::to_string(i));
    ASSERT_TRUE(FramesUntil([&] { return StoredNames("Pop").size() == 30; }, 10, 0.02f));
    EXPECT_LT(engine::Time::time - before, 2.0f) << "not at the 30-second mark";
    EXPECT_EQ(StoredNames("Pop").front(), "Pop0") << "oldest first";
}

TEST_F(VeskDataTrackerTest, BaseEventsGoOnlyWithTheirSwitchAndNotBeforeTheConfiguration) {
    VeskDataTracker::OnLoad();
    VeskDataTracker::trackBase("Base_Early", nullptr);
    Remote([](GameConfig& c) { c.openDataTrackerBase = false; });
    Frames(1);
    VeskDataTracker::trackBase("Base_Off", nullptr);
    Remote();
    VeskDataTracker::trackBase("Base_On", nullptr);
    std::vector<std::string> names;
    for (auto& r : BatchRecords()) names.push_back(r.eventName);
    EXPECT_EQ(names, (std::vector<std::string>{"VeskDataTracker:Init", "Base_On"}));
}

TEST_F(VeskDataTrackerTest, GoingToTheBackgroundUploadsUnlessAnAdShows) {
    Start();
    UploadNow();
    Track("Before");
    auto* ads = VeskGames::ad::AdManager::Instance();
    ads->isShowReward = true;
    engine::Engine::SetFocus(false);
    Play(1);
    EXPECT_EQ(server.Requests(kBatch), 1) << "a video shows: no upload";
    EXPECT_FALSE(Logged("=======后台======="));
    engine::Engine::SetFocus(true);
    ads->isShowReward = false;
    engine::Engine::SetFocus(false);
    EXPECT_TRUE(Logged("=======后台======="));
    ASSERT_TRUE(FramesUntil([&] { return StoredNames("Before").size() == 1; }));
    engine::Engine::SetFocus(true);
    EXPECT_TRUE(Logged("=======前台======="));
}

TEST_F(VeskDataTrackerTest, AdRevenueAndHostExtrasFillGapsAndNeverOverwrite) {
    DesktopHost::profile().ahParams = R"({"ah_key":"ah","channel":"from-ah"})";
    Start([](GameConfig& c) {
        c.showAtadInfoParameters = true;
        c.atadInfoParameters = std::vector<std::string>{"country", "absent"};
        c.openAH = true;
    });
    const TrackParameters atad{{"callbackInfo", R"({"adsource_index":2,"adsource_price":12.5,"publisher_revenue":0.012,
        "adunit_format":"RewardedVideo","channel":"from-sdk","country":"US","absent":null})"}};
    Track("Uparpu_RewardedVideo_Show", {{"channel", "mine"}}, &atad);
    const TrackParameters broken{{"callbackInfo", "{not json"}};
    Track("Uparpu_Interstitial_Show", {{"position", "Card"}}, &broken);
    DesktopHost::profile().ahParams = "<html>";
    Track("Uparpu_RewardedVideo_Show", {{"n", "3"}});

    const auto records = BatchRecords();
    ASSERT_EQ(records.size(), 4u);
    const std::map<std::string, std::string> enriched = {
        {"channel", "mine"}, {"adsource_index", "2"}, {"adsource_price", "12.5"}, {"publisher_revenue", "0.012"},
        {"adunit_format", "RewardedVideo"}, {"country", "US"}, {"ah_key", "ah"}};
    EXPECT_EQ(records[1].extendParams, enriched);
    EXPECT_TRUE(Logged("VeskDataTracker Error:"));
    EXPECT_EQ(records[2].extendParams.at("position"), "Card") << "the broken part left out, the event kept";
    EXPECT_EQ(records[2].extendParams.at("ah_key"), "ah");
    EXPECT_TRUE(Logged("VeskDataTracker:AHPlugin Error"));
    EXPECT_EQ(records[3].extendParams, (std::map<std::string, std::string>{{"n", "3"}}));
}

TEST_F(VeskDataTrackerTest, AFailedUploadLosesNothingAndARefusedOneIsSetAside) {
    Start();
    UploadNow();
    struct Case {
        const char* name;
        Fault fault;
        bool storedAtOnce;  // the server kept the batch despite the fault
        bool refused;       // set aside, never sent again
    };
    const Case cases[] = {
        {"status500", {.status = 500}, false, false},
        {"dropped", {.drop = true}, false, false},
        {"droppedAfterStoring", {.drop = true, .after = true}, true, false},
        {"status503AfterStoring", {.status = 503, .after = true}, true, false},
        {"status408", {.status = 408}, false, false},
        {"status429", {.status = 429}, false, false},
        {"status400", {.status = 400}, false, true},
        {"status413", {.status = 413}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = std::string(c.name) + ".";
        for (int i = 0; i < 3; ++i) Track(prefix + std::to_string(i));
        server.AddFault(kBatch, c.fault);
        UploadNow();
        EXPECT_EQ(StoredNames(prefix).size(), c.storedAtOnce ? 3u : 0u);
        EXPECT_EQ(Pending(), c.refused ? 0u : 3u);
        EXPECT_FALSE(engine::Files::Exists(VeskDataTracker::BatchFiles().sendingPath()));
        UploadNow();  // the retry
        Track(prefix + "later");
        UploadNow();
        std::vector<std::string> want = {prefix + "0", prefix + "1", prefix + "2", prefix + "later"};
        if (c.refused) want = {prefix + "later"};
        EXPECT_EQ(StoredNames(prefix), want) << "each once, oldest first";
        EXPECT_EQ(Pending(), 0u);
    }
    EXPECT_EQ(server.Repeated(), 2) << "the two batches whose answers were lost came again";
    for (const std::string bad : {".bad", ".bad.1"}) {
        const std::string path = VeskDataTracker::BatchFiles().sendingPath() + bad;
        ASSERT_TRUE(engine::Files::Exists(path)) << "kept, not deleted";
        EXPECT_EQ(JsonTextUtil::ReadTextToArray<BatchTrackData>(path)->size(), 3u);
    }
    EXPECT_TRUE(Logged("the server refused the batch (status 400)"));
}

TEST_F(VeskDataTrackerTest, EventsTrackedDuringAnUploadFollowTheBatchInOrder) {
    Start();
    UploadNow();
    Track("Old");
    server.AddFault(kBatch, {.delayMs = 300, .drop = true});
    VeskDataTracker::trackBatchTrack(false);
    ASSERT_TRUE(VeskDataTracker::UploadInFlight());
    Track("New");
    VeskDataTracker::trackBatchTrack(false);  // one upload at a time
    EXPECT_EQ(Pending(), 1u) << "a fresh batch file holds the new event";
    ASSERT_TRUE(FramesUntil([] { return !VeskDataTracker::UploadInFlight(); }));
    EXPECT_EQ(Pending(), 2u);
    UploadNow();
    EXPECT_EQ(server.EventNames(), (std::vector<std::string>{"VeskDataTracker:Init", "Old", "New"}));
    EXPECT_EQ(server.MostAtOnce(kBatch), 1);
}

TEST_F(VeskDataTrackerTest, ABacklogGoesInBatchesOfAtMost500OldestFirst) {
    Start();
    for (int i = 0; i < 1100; ++i) Track("B" + std::to_string(i));
    UploadNow();
    ASSERT_TRUE(FramesUntil([&] { return StoredNames("B").size() == 1100; }, 20, 0.02f))
        << "the rest follows at the next steps";
    EXPECT_EQ(server.Requests(kBatch), 3);
    const auto names = StoredNames("B");
    for (int i = 0; i < 1100; ++i) ASSERT_EQ(names[i], "B" + std::to_string(i));
    for (const std::string& body : server.Bodies(kBatch))
        EXPECT_LE(nlohmann::json::parse(body)["batchTrackData"].size(), 500u);
}

TEST_F(VeskDataTrackerTest, WithoutALoginAnswerTheLoginBacksOffOneAtATime) {
    server.LoginAnswer("", 500);
    Start();
    for (int i = 0; i < 40; ++i) Track("Full" + std::to_string(i));  // the batch wants out at every step
    Play(40);
    // Tries at 0 s, then 5, 10 and 20 s later: the fourth at 35 s.
    EXPECT_EQ(server.Requests(kLogin), 4);
    EXPECT_EQ(server.MostAtOnce(kLogin), 1);
    EXPECT_EQ(server.Requests(kBatch), 0);
    EXPECT_FALSE(VeskDataTracker::loginSuccess);
    EXPECT_EQ(Pending(), 41u);
}

TEST_F(VeskDataTrackerTest, ACachedAnswerStandsInWhileTheLoginIsRetried) {
    server.LoginAnswer(R"({"intervalTime":12,"poolSize":5,"data":[{"id":9,"name":"Renamed","off":0}]})");
    Start();
    UploadNow();
    ASSERT_TRUE(VeskDataTracker::loginSuccess);
    std::string cached;
    ASSERT_EQ(engine::Files::ReadAll(VeskDataTracker::EventBatchConfigPath, cached), engine::FileRead::Ok);
    EXPECT_FALSE(engine::Files::Exists(VeskDataTracker::EventBatchConfigPath + ".tmp"));

    // The next run: the server does not answer logins for a while.
    engine::Engine::Reset();
    UseAppConfig();
    server.LoginAnswer("", 500);
    Start();
    VeskDataTracker::trackBatchTrack(true);
    ASSERT_TRUE(FramesUntil([] { return !VeskDataTracker::LoginInFlight(); }));
    Track("Renamed");
    EXPECT_EQ(VeskDataTracker::intervalTime, 12) << "from the cache";
    EXPECT_EQ(VeskDataTracker::poolSize, 5);
    EXPECT_EQ(BatchRecords().back().eventName, "9");
    server.LoginAnswer(R"({"intervalTime":30,"poolSize":30,"data":[]})");
    Play(45);  // the retries go on: the next login gets through and the batch follows
    EXPECT_TRUE(VeskDataTracker::loginSuccess);
    ASSERT_TRUE(FramesUntil([&] { return StoredNames("9").size() == 1; }));
}

TEST_F(VeskDataTrackerTest, BrokenOrOutOfRangeLoginAnswersAreRefusedOrBounded) {
    nlohmann::json huge = {{"intervalTime", 30}, {"poolSize", 30}, {"data", nlohmann::json::array()}};
    for (int i = 0; i < 100000; ++i) huge["data"].push_back({{"id", i}, {"name", "e" + std::to_string(i)}, {"off", 0}});
    struct Case {
        const char* name;
        std::string answer;
        bool success;
        int interval, pool;
        size_t rows;
    };
    const Case cases[] = {
        {"not JSON", "<html>oops</html>", false, 30, 30, 0},
        {"an array", "[1,2]", false, 30, 30, 0},
        {"interval 0, pool 0", R"({"intervalTime":0,"poolSize":0})", true, 5, 1, 0},
        {"interval below the floor", R"({"intervalTime":-30,"poolSize":-1})", true, 5, 1, 0},
        {"wrong types", R"({"intervalTime":"soon","poolSize":2.5,"data":"x"})", true, 30, 30, 0},
        {"100,000 rows", huge.dump(), true, 30, 30, VeskDataTracker::kMaxEventKeys},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        UseAppConfig();
        engine::Files::Delete(engine::Application::persistentDataPath + "/eventBatchConfig.json");
        server.LoginAnswer(c.answer);
        Start();
        UploadNow();
        EXPECT_EQ(VeskDataTracker::loginSuccess, c.success);
        EXPECT_EQ(VeskDataTracker::intervalTime, c.interval);
        EXPECT_EQ(VeskDataTracker::poolSize, c.pool);
        EXPECT_EQ(VeskDataTracker::dynamicEventKeys ? VeskDataTracker::dynamicEventKeys->size() : 0u, c.rows);
        if (!c.success) { EXPECT_TRUE(Logged("VeskDataTracker Net Error")); }
    }
}

TEST_F(VeskDataTrackerTest, UnreadableLinesOfTheBatchFileAreSkippedAndTheRestGoesOut) {
    Start();
    Track("Good1");
    engine::Files::AppendLine(VeskDataTracker::EventBatchPath, "!!not base64!!");
    engine::Files::AppendLine(VeskDataTracker::EventBatchPath, JsonTextUtil::EncryptNew("{\"eventName\":5}", "1234567890"));
    engine::Files::AppendLine(VeskDataTracker::EventBatchPath, JsonTextUtil::EncryptNew("[1]", "1234567890"));
    Track("Good2");
    UploadNow();
    EXPECT_EQ(server.EventNames(), (std::vector<std::string>{"VeskDataTracker:Init", "Good1", "Good2"}));
    EXPECT_EQ(CountLogged("of the batch is unreadable"), 3);
    EXPECT_EQ(Pending(), 0u);
}

TEST_F(VeskDataTrackerTest, UploadsGoOverHttpsTrustingTheExtraCaOnly) {
    const std::string dir = engine::Application::persistentDataPath + "/certs";
    std::filesystem::create_directories(dir);
    testsupport::TestCertificates certs(dir);
    ASSERT_TRUE(certs.MakeCa("ca") && certs.MakeServer("server", "ca", {"127.0.0.1"}));
    FakeReportServer tls(certs.Pem("server"), certs.Key("server"));
    UseAppConfig({{"reportServerUrl", tls.BaseUrl()}});
    ASSERT_EQ(tls.BaseUrl().rfind("https://", 0), 0u);
    Start();
    Track("Secure");
    VeskDataTracker::trackBatchTrack(true);
    ASSERT_TRUE(FramesUntil([] { return !VeskDataTracker::LoginInFlight(); }));
    EXPECT_FALSE(VeskDataTracker::loginSuccess) << "an unknown CA is refused";
    ASSERT_TRUE(engine::net::Http::SetExtraCaFile(certs.Pem("ca")));
    Play(6);  // past the login's first backoff
    UploadNow();
    engine::net::Http::SetExtraCaFile("");
    EXPECT_TRUE(VeskDataTracker::loginSuccess);
    EXPECT_EQ(tls.EventNames(), (std::vector<std::string>{"VeskDataTracker:Init", "Secure"}));
}

}  // namespace

namespace {

// Game runs on one data folder, each killed at a random moment while it
// tracks numbered events and uploads them; the server stores every batch
// at once and answers late, or never, so most kills fall between an
// upload's send and its answer.
class VeskDataTrackerKillTest : public VeskDataTrackerTest {
protected:
    void NewRun() {
        engine::Engine::Reset();
        UseAppConfig();
        Start();
    }
};

TEST_F(VeskDataTrackerKillTest, EveryEventTrackedBeforeAKillIsStoredOnceAfterTheRestarts) {
    server.LoginAnswer(R"({"intervalTime":5,"poolSize":5,"data":[]})");
    for (int i = 0; i < 200; ++i) server.AddFault(kBatch, {.delayMs = 250, .drop = i % 2 == 0, .after = true});
    std::mt19937 random(20240601);
    std::map<int, int> reported;  // run -> the last event number it reported as tracked
    int killedMidUpload = 0;
    constexpr int kRuns = 6;
    for (int run = 0; run < kRuns; ++run) {
        NewRun();  // the parent's state as the child starts from it
        testsupport::KilledChild child([&](int reportFd) {
            for (int n = 0;; ++n) {
                Track("K" + std::to_string(n), {{"run", std::to_string(run)}});
                testsupport::Report(reportFd, n);
                engine::Engine::Frame(0.05f);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        ASSERT_TRUE(child.started());
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(250, 700)(random)));
        killedMidUpload += server.InProgress(kBatch) > 0;
        int last = -1;
        for (int n; last < 0 && child.Next(n);) last = n;  // at least one event went in
        reported[run] = child.Kill(last);
        ASSERT_TRUE(child.killedBySignal());
        engine::Engine::Reset();
        UseAppConfig();
        VeskDataTracker::OnLoad();
        ExpectBatchFilesRead();
    }
    // The last run is not killed: whatever waits goes out.
    NewRun();
    ASSERT_TRUE(FramesUntil([] { return !VeskDataTracker::BatchFiles().HasRecords(); }, 60, 0.05f));
    ASSERT_TRUE(FramesUntil([] { return !VeskDataTracker::UploadInFlight(); }, 10, 0.05f));

    std::map<std::pair<int, int>, int> stored;  // (run, n) -> times
    for (const auto& e : server.Events())
        if (e.eventName.rfind("K", 0) == 0) ++stored[{std::stoi(e.extendParams.at("run")), std::stoi(e.eventName.substr(1))}];
    for (const auto& [key, times] : stored) EXPECT_EQ(times, 1) << "run " << key.first << " event " << key.second;
    for (const auto& [run, last] : reported)
        for (int n = 0; n <= last; ++n) EXPECT_TRUE(stored.count({run, n})) << "run " << run << " event " << n;
    EXPECT_GE(killedMidUpload, 3) << "kills between an upload's send and its answer";
}

}  // namespace

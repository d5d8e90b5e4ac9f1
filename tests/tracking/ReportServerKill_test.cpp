// The report tracker against the real local server: game runs on one data
// folder, each killed with SIGKILL at a random moment while it tracks
// numbered events and uploads them. The server stores every batch and then
// holds its answer back (its "delay" fault in phase "after"), so kills fall
// between an upload's send and its answer; every event tracked before a
// kill must be stored exactly once after the restarts.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include <httplib.h>

#include "engine/Engine.h"
#include "engine/files/Files.h"
#include "game/config/JsonTextUtil.h"
#include "game/tracking/DataTrackingManager.h"
#include "game/tracking/trackers/VeskDataTracker.h"
#include "tests/support/KilledChild.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TrackingTest.h"

namespace {

using nlohmann::json;
using VeskGames::Tracking::DataTrackingManager;
using VeskGames::Tracking::TrackParameters;
using VeskGames::Tracking::VeskDataTracker;

constexpr int kHeldMs = 300;  // how long the server holds each batch's answer

class ReportServerKillTest : public testsupport::TrackingTest {
protected:
    // The game's report and error addresses on the real server.
    void UseServer() {
        UseAppConfig({{"reportServerUrl", local.BaseUrl() + "/"}, {"errorReportUrl", local.BaseUrl()}});
    }
    void NewRun() {
        engine::Engine::Reset();
        UseServer();
        VeskDataTracker::OnLoad();
        Remote();
        Frames(1);
    }
    // A batch was out, its answer not yet taken: the one being sent lies apart.
    static bool UploadUnanswered() {
        std::vector<std::string> lines;
        return engine::Files::ReadLines(VeskDataTracker::BatchFiles().sendingPath(), lines) == engine::FileRead::Ok &&
               !lines.empty();
    }
    // What the server stored: (run, n) -> times, through the dashboard's API.
    std::map<std::pair<int, int>, int> Stored() const {
        std::map<std::pair<int, int>, int> stored;
        httplib::Client c(local.Host(), local.Port());
        for (int64_t before = 0;;) {
            auto r = c.Get("/dashboard/api/events?limit=500" + (before ? "&before=" + std::to_string(before) : ""));
            if (!r || r->status != 200) {
                ADD_FAILURE() << "the events did not read";
                return stored;
            }
            json page = json::parse(r->body)["events"];
            for (const json& e : page) {
                const std::string name = e["name"];
                if (name.rfind("K", 0) == 0) ++stored[{std::stoi(e["params"]["run"].get<std::string>()), std::stoi(name.substr(1))}];
                before = e["id"];
            }
            if (page.size() < 500) return stored;
        }
    }

    testsupport::LocalServer local{{.http = true, .rules = [](json& rules) {
                                        rules["report"]["intervalTime"] = 5;
                                        rules["report"]["poolSize"] = 5;
                                    }}};
};

TEST_F(ReportServerKillTest, EveryEventTrackedBeforeAKillIsStoredOnceAfterTheRestarts) {
    ASSERT_TRUE(local.Debug("/debug/fault", json{{"path", "/report/batch/event"}, {"kind", "delay"}, {"delayMs", kHeldMs},
                                                 {"phase", "after"}, {"count", -1}}
                                                .dump()));
    std::mt19937 random(20240617);
    std::map<int, int> reported;  // run -> the last event number it reported as tracked
    int killedMidUpload = 0;
    constexpr int kRuns = 6;
    for (int run = 0; run < kRuns; ++run) {
        NewRun();  // the parent's state as the child starts from it
        testsupport::KilledChild child([&](int reportFd) {
            for (int n = 0;; ++n) {
                TrackParameters p{{"run", std::to_string(run)}};
                DataTrackingManager::Instance()->trackEvent("K" + std::to_string(n), &p, nullptr);
                testsupport::Report(reportFd, n);
                engine::Engine::Frame(0.05f);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        ASSERT_TRUE(child.started());
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(200, 500)(random)));
        int last = -1;
        for (int n; last < 0 && child.Next(n);) last = n;  // at least one event went in
        reported[run] = child.Kill(last);
        ASSERT_TRUE(child.killedBySignal());
        killedMidUpload += UploadUnanswered();
        engine::Engine::Reset();
        UseServer();
        VeskDataTracker::OnLoad();
        ExpectBatchFilesRead();
    }
    // The last run is not killed: whatever waits goes out.
    NewRun();
    ASSERT_TRUE(FramesUntil([] { return !VeskDataTracker::BatchFiles().HasRecords(); }, 60, 0.05f));
    ASSERT_TRUE(FramesUntil([] { return !VeskDataTracker::UploadInFlight(); }, 10, 0.05f));

    const auto stored = Stored();
    for (const auto& [key, times] : stored) EXPECT_EQ(times, 1) << "run " << key.first << " event " << key.second;
    for (const auto& [run, last] : reported)
        for (int n = 0; n <= last; ++n) EXPECT_TRUE(stored.count({run, n})) << "run " << run << " event " << n;
    EXPECT_GE(killedMidUpload, 3) << "kills between an upload's send and its answer";
    EXPECT_NE(local.Log().find("stored before"), std::string::npos) << "a batch sent again after a kill";
}

}  // namespace

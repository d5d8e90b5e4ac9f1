// The analytics paths: one event fanned out by the tracking manager to the
// report tracker's batch file, ThinkingData and Adjust (and the SDKs the
// manager drives itself) on the desktop stand-ins (budget 30 µs); a 500-
// record batch made into its upload body (5 ms); an error report's long
// framing (50 µs); and what an error line costs the logging thread with the
// reporter listening (5 µs), beside the same line without it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/files/Files.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/config/AppConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/GameConfigHelper.h"
#include "game/config/JsonTextUtil.h"
#include "game/tracking/DataTrackingManager.h"
#include "game/tracking/trackers/TrackingStartup.h"
#include "game/tracking/trackers/ErrorReport.h"
#include "game/tracking/trackers/VeskDataTracker.h"

namespace {

namespace fs = std::filesystem;
using VeskGames::BuildTools::Config::AppConfig;
using VeskGames::Net::ErrorReport;
using VeskGames::Tracking::DataTrackingManager;
using VeskGames::Tracking::TrackParameters;
using VeskGames::Tracking::VeskDataTracker;

// A data folder of its own with the desktop host, an app configuration that
// maps the event for ThinkingData and Adjust, and the report tracker on.
// Logging is off, as in a release build (no debug switch, no "VKShow").
struct Game {
    Game() {
        dir = (fs::temp_directory_path() / ("morvelith-bench-tracking-" + std::to_string(::getpid()))).string();
        fs::create_directories(dir + "/res/Configs");
        engine::Application::persistentDataPath = dir;
        engine::Log::SetEcho(false);
        engine::PlayerPrefs::Open(dir + "/prefs.db");
        std::ofstream(dir + "/profile.json") << R"({"androidId":"a1","imei":"86","metaData":{"VKShow":""}})";
        engine::host::desktop::DesktopHost::Start(dir + "/profile.json", "en_US");
        std::ofstream(dir + "/res/Configs/BenchAppConfig.json")
            << R"({"PLAYER_DATA_ENCRYPT_KEY":"1234567890","thinkingdataKey":"td","adjustKey":"adj",
                  "adjustTrackEvent":["Level_Start","tok1"],"reportServerUrl":"http://127.0.0.1:9/",
                  "errorReportUrl":"http://127.0.0.1:9"})";
        engine::Resources::AddSearchRoot(dir + "/res", true);
        AppConfig::SetResourcePath("Configs/BenchAppConfig");
        AppConfig::Instance();
        engine::PlayerPrefs::SetString("ADManagerConfig", R"({"appID":"bench"})");
        VeskGames::Tracking::TrackingStartup::OnLoad();
        auto config = std::make_shared<GameConfig>();
        config->openDataTracker = true;
        config->openDataTrackerProbability = 1;
        config->openErrorReport = true;
        VeskGames::Config::GameConfigHelper::SetGameConfig(config);
        engine::Engine::RunFrames(2);  // the sampling and the reporter's switch
        engine::Log::SetEnabled(false);
    }
    ~Game() {
        engine::Log::SetEnabled(true);
        engine::Engine::Reset();
        engine::host::desktop::DesktopHost::Stop();
        engine::PlayerPrefs::Close();
        fs::remove_all(dir);
    }
    std::string dir;
};

Game& TheGame() {
    static Game game;
    return game;
}

// The line as the engine writes it, its stack given (capturing one is the
// engine's cost, not the reporter's); with the reporter most lines fall
// within its 0.1 s throttle, a few are queued for the worker.
void LogError(benchmark::State& state) {
    engine::Log::SetEnabled(true);
    const std::string stack = "at Game.Tap()\nat Game.Update()\nat Engine.Frame()";
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) engine::Log::Write(engine::LogType::Error, "NullReferenceException: a tile is gone", stack);
    });
    engine::Log::SetEnabled(false);
}

void BM_LogError_NoReporter(benchmark::State& state) {
    engine::Log::SetEcho(false);
    LogError(state);
}
BENCHMARK(BM_LogError_NoReporter)->Unit(benchmark::kMicrosecond);

void BM_LogErrorWithReporter(benchmark::State& state) {
    TheGame();
    LogError(state);
}
BENCHMARK(BM_LogErrorWithReporter)->Unit(benchmark::kMicrosecond);

void BM_TrackEvent_FanOut(benchmark::State& state) {
    TheGame();
    DataTrackingManager* manager = DataTrackingManager::Instance();
    const TrackParameters parameters{{"level", "12"}, {"score", "4350"}, {"target", "4000"}};
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) manager->trackEvent("Level_Start", &parameters, nullptr);
    });
    state.counters["batchRecords"] = double(VeskDataTracker::BatchFiles().Count());
    engine::Files::Delete(VeskDataTracker::EventBatchPath);
    VeskDataTracker::curSize = 0;
}
BENCHMARK(BM_TrackEvent_FanOut)->Unit(benchmark::kMicrosecond);

void BM_BuildBatch_500(benchmark::State& state) {
    TheGame();
    std::vector<std::string> lines;
    for (int i = 0; i < 500; ++i) {
        VeskGames::Tracking::BatchTrackData record;
        record.eventName = "Uparpu_RewardedVideo_Show";
        record.clientTime = 1'700'000'000'000 + i;
        record.extendParams = {{"adsource_index", "0"}, {"adsource_price", "12"}, {"publisher_revenue", "0.012"},
                               {"adunit_format", "RewardedVideo"}, {"position", "GianProp"}, {"n", std::to_string(i)}};
        lines.push_back(VeskGames::Utils::JsonTextUtil::EncryptNew(engine::json::Serialize(record), "1234567890"));
    }
    std::string logText;
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            std::string body = VeskDataTracker::BuildBatch(lines, logText);
            benchmark::DoNotOptimize(body);
        }
    });
}
BENCHMARK(BM_BuildBatch_500)->Unit(benchmark::kMillisecond);

void BM_ErrorReportFrame_40000(benchmark::State& state) {
    const std::string message(40000, 'e');
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            std::string body = ErrorReport::Frame(message);
            benchmark::DoNotOptimize(body);
        }
    });
}
BENCHMARK(BM_ErrorReportFrame_40000)->Unit(benchmark::kMicrosecond);


}  // namespace

// Showing a game window that was loaded before: the common case, since the
// window manager keeps every window after its first show. And the saved-runs
// window with a very long list: showing it (the list already read) and
// reading the file, apart.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/support/AllocCounter.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/windows/ContinueData.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/windows/RecordsWindow.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_ShowWindowAgain(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine::Reset();
    engine::PlayerPrefs::DeleteAll();
    engine::SceneManager::LoadScene("Main");
    engine::Engine::Frame(kFrame);
    UIManager* ui = UIManager::Instance();
    auto data = std::make_shared<ContinueData>(7, 12000);
    ui->ShowWindow(WindowType::ContinueWindow, data);
    if (!ui->GetWindow(WindowType::ContinueWindow)) {
        state.SkipWithError("no ContinueWindow template");
        return;
    }
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            state.PauseTiming();
            ui->HideWindow(WindowType::ContinueWindow);
            // The manager keeps every request; the bench must not grow it.
            ui->requests.clear();
            engine::Engine::Frame(kFrame);
            state.ResumeTiming();
            ui->ShowWindow(WindowType::ContinueWindow, data);
        }
    });
    engine::Engine::Reset();
}
BENCHMARK(BM_ShowWindowAgain)->Unit(benchmark::kMicrosecond);

// The saved-runs file of these benchmarks goes to a folder of their own.
void UseScratchDataFolder() {
    engine::Application::persistentDataPath =
        (std::filesystem::temp_directory_path() / "morvelith-bench-records").string();
    engine::Application::EnsurePersistentDataPath();
}

RecordsData ManyRuns(int n) {
    RecordsData runs;
    runs.list.reserve(size_t(n));
    for (int i = 0; i < n; ++i) runs.list.push_back({i % 300 + 1, 50 * (n - i), i + 1});
    return runs;
}

// The list handed over as read; one frame of the open window follows, so
// its per-frame work counts too.
void BM_ShowRecords_100000(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine::Reset();
    engine::PlayerPrefs::DeleteAll();
    UseScratchDataFolder();
    GameData::WriteRecords(nullptr);
    engine::SceneManager::LoadScene("Main");
    engine::Engine::Frame(kFrame);
    UIManager* ui = UIManager::Instance();
    ui->ShowWindow(WindowType::RecordsWindow, nullptr);
    auto* w = dynamic_cast<RecordsWindow*>(ui->GetWindow(WindowType::RecordsWindow));
    if (!w) {
        state.SkipWithError("no RecordsWindow template");
        return;
    }
    const RecordsData runs = ManyRuns(100000);
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            w->ShowRuns(runs);
            engine::Engine::Frame(kFrame);
        }
    });
    state.counters["rows"] = double(w->items.size());
    engine::Engine::Reset();
}
BENCHMARK(BM_ShowRecords_100000)->Unit(benchmark::kMillisecond);

// Reading a saved-runs file of 100000 runs (the list the window then shows).
void BM_ReadRecords_100000(benchmark::State& state) {
    engine::Log::SetEcho(false);
    UseScratchDataFolder();
    const RecordsData runs = ManyRuns(100000);
    GameData::WriteRecords(&runs);
    size_t read = 0;
    for (auto _ : state) {
        RecordsData got = GameData::ReadRecords();
        read = got.list.size();
        benchmark::DoNotOptimize(read);
    }
    state.counters["runs"] = double(read);
    GameData::WriteRecords(nullptr);
}
BENCHMARK(BM_ReadRecords_100000)->Unit(benchmark::kMillisecond);

}  // namespace

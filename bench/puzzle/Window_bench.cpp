// Showing a game window that was loaded before: the common case, since the
// window manager keeps every window after its first show.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/ContinueData.h"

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

}  // namespace

// Whole levels and idle frames of the puzzle, headless, on the main scene.
#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/MaxSdk.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/GameConfigManager.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/bot/PuzzleBot.h"
#include "game/puzzle/board/StarsShow.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

GameManager* FreshGame() {
    engine::Log::SetEcho(false);
    engine::Engine::Reset();
    engine::PlayerPrefs::DeleteAll();
    // No pass-gift window between levels.
    engine::PlayerPrefs::SetInt("giftLevel", 1000000);
    engine::PlayerPrefs::SetInt("isFirstTime", 1);
    engine::Random::InitState(7);
    // The board alone: no configuration download retried in the background.
    GameConfigManager::SetRemoteConfigEnabled(false);
    // The ad SDK's latency counted in frames, so its loads land while the
    // game settles, never inside a measured loop.
    engine::sdk::MaxSdk::SetClock(engine::sdk::MaxSdk::Clock::Frames);
    engine::SceneManager::LoadScene("Main");
    engine::Engine::Frame(kFrame);
    return GameManager::Instance();
}

// Level 12 (five colours, a random board) from its intro until the next
// level starts. It starts at its target score, so the bot always wins.
void BM_BotLevel_Headless(benchmark::State& state) {
    GameManager* g = FreshGame();
    double gameSeconds = 0;
    int frames = 0;
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            g->ContinueGame(12, GameData::getTargetScore(12));
            PuzzleBot bot;
            bot.ResumeHere();
            const float start = engine::Time::time;
            while (g->level() == 12 && frames < 100000000) {
                engine::Engine::Frame(kFrame);
                bot.Step();
                ++frames;
            }
            gameSeconds += engine::Time::time - start;
            state.PauseTiming();
            g->GameBreak();
            engine::Engine::Frame(kFrame);
            state.ResumeTiming();
        }
    });
    state.counters["game_s"] = gameSeconds / double(state.iterations());
    state.counters["frames"] = double(frames) / double(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_BotLevel_Headless)->Unit(benchmark::kMillisecond);

// One frame of a level whose board has fully appeared and where nothing
// moves (the hint pulses, clouds drift).
void BM_IdleFrame_FullBoard(benchmark::State& state) {
    GameManager* g = FreshGame();
    g->ContinueGame(12, 0);
    for (int i = 0; i < 600 && !g->IsBoardIdle(); ++i) engine::Engine::Frame(kFrame);
    engine::Engine::RunUntil([] { return engine::GameObject::Find("AdOverlay/Banner/ad") != nullptr; }, 600, kFrame);
    for (int i = 0; i < 60; ++i) engine::Engine::Frame(kFrame);  // lists and caches settle
    if (!g->IsBoardIdle()) state.SkipWithError("the board never settled");
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) engine::Engine::Frame(kFrame);
    });
    state.counters["tiles"] = g->starsShow ? g->starsShow->TileCount() : 0;
    engine::Engine::Reset();
}
BENCHMARK(BM_IdleFrame_FullBoard);

}  // namespace

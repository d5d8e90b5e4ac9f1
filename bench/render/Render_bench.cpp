// One offscreen frame of the demo scene at the default window size, drawn by
// SDL's software renderer (the slowest path the game has), after the first
// frames have rasterised the sprites and text; and the game frame alone
// for comparison.
#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/render/FrameRenderer.h"

namespace {

void LoadDemo() {
    engine::Engine::Reset();
#ifdef MORVELITH_GENERATED_DIR
    engine::Resources::AddSearchRoot(MORVELITH_GENERATED_DIR);
#endif
    engine::SceneManager::LoadScene("Demo");
    engine::Engine::RunFrames(3);
}

void BM_RenderDemoScene_540x960(benchmark::State& state) {
    LoadDemo();
    auto out = engine::render::FrameRenderer::CreateOffscreen(540, 960);
    out->Render();
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            out->Render();
            benchmark::ClobberMemory();
        }
    });
    state.counters["drawCalls"] = out->drawCalls();
    engine::Engine::Reset();
}
BENCHMARK(BM_RenderDemoScene_540x960)->Unit(benchmark::kMillisecond);

void BM_DemoGameFrame(benchmark::State& state) {
    LoadDemo();
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) engine::Engine::Frame(1.0f / 60.0f);
    });
    engine::Engine::Reset();
}
BENCHMARK(BM_DemoGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

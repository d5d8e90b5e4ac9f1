// Drawing with SDL's software renderer, the renderer the window uses on a
// machine without a GPU (offscreen here, which draws the same way): a
// full frame of the demo scene and of the title screen at the default
// window size, after the first frames have rasterised the sprites and
// text; an idle frame of the title screen, which draws nothing, also once
// the ad overlay exists with nothing on it; a frame
// of the title screen's drifting clouds, which redraws their parts only;
// and the demo scene's game frame alone for comparison.
#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/FrameRenderer.h"
#include "engine/sdk/MaxSdk.h"
#include "game/puzzle/effects/Background.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void LoadScene(const char* name) {
    engine::Log::SetEcho(false);
    engine::Engine::Reset();
    engine::PlayerPrefs::DeleteAll();
#ifdef MORVELITH_GENERATED_DIR
    engine::Resources::AddSearchRoot(MORVELITH_GENERATED_DIR);
#endif
    engine::SceneManager::LoadScene(name);
    engine::Engine::RunFrames(3);
}

// The title screen once its loading bar is full (the buttons show) and the
// banner has come, as a player sees it; the SDK's latency counted in frames,
// so the banner never lands inside a measured loop.
void LoadTitle() {
    engine::sdk::MaxSdk::SetClock(engine::sdk::MaxSdk::Clock::Frames);
    LoadScene("Main");
    engine::Engine::RunFrames(90, kFrame);
    engine::Engine::RunUntil([] { return engine::GameObject::Find("AdOverlay/Banner/ad") != nullptr; }, 600, kFrame);
    engine::Engine::RunFrames(30, kFrame);
}

// Whole frames of the scene loaded now, each drawn from scratch.
void FullFrames(benchmark::State& state) {
    auto out = engine::render::FrameRenderer::CreateOffscreen(540, 960);
    out->Render();
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            out->Invalidate();
            out->Render();
            benchmark::ClobberMemory();
        }
    });
    state.counters["drawCalls"] = out->drawCalls();
    engine::Engine::Reset();
}

void BM_RenderDemoScene_540x960(benchmark::State& state) {
    LoadScene("Demo");
    FullFrames(state);
}
BENCHMARK(BM_RenderDemoScene_540x960)->Unit(benchmark::kMillisecond);

void BM_RenderStartScreen_540x960(benchmark::State& state) {
    LoadTitle();
    FullFrames(state);
}
BENCHMARK(BM_RenderStartScreen_540x960)->Unit(benchmark::kMillisecond);

// The measured loop of an idle screen: a game frame, then the renderer
// finding nothing to draw; the frames that drew something.
int64_t IdleFrames(benchmark::State& state) {
    auto out = engine::render::FrameRenderer::CreateOffscreen(540, 960);
    engine::Engine::Frame(kFrame);
    out->Render();
    int64_t drawn = 0;
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            engine::Engine::Frame(kFrame);
            drawn += out->Render() ? 1 : 0;
        }
    });
    return drawn;
}

// A frame of the title screen in which nothing moves (the clouds held
// still): the game frame, then the renderer finding nothing to draw.
void BM_IdleFrame_Presented(benchmark::State& state) {
    LoadTitle();
    if (auto* sky = engine::FindObjectOfType<Background>()) sky->set_enabled(false);
    const int64_t drawn = IdleFrames(state);
    // The banner's new creative now and then (minutes apart) is drawn;
    // anything more often is not idle.
    state.counters["drawn"] = double(drawn);
    if (drawn > int64_t(state.iterations() / 1000)) state.SkipWithError("idle frames drew");
    engine::Engine::Reset();
}
BENCHMARK(BM_IdleFrame_Presented)->Unit(benchmark::kMicrosecond);

// The same after a banner has shown and been hidden: the ad overlay exists
// (inactive) and the SDK steps its clock every frame.
void BM_IdleFrame_AdOverlayHidden(benchmark::State& state) {
    using engine::sdk::MaxSdk;
    LoadTitle();  // the SDK's clock counts frames from here
    if (auto* sky = engine::FindObjectOfType<Background>()) sky->set_enabled(false);
    MaxSdk::SetSdkKey("bench");
    MaxSdk::InitializeSdk();
    MaxSdk::CreateBanner("banner", MaxSdk::AdViewPosition::BottomCenter);
    MaxSdk::ShowBanner("banner");
    engine::Engine::RunUntil([] { return engine::GameObject::Find("AdOverlay/Banner/ad") != nullptr; }, 600, kFrame);
    MaxSdk::HideBanner("banner");
    const int64_t drawn = IdleFrames(state);
    if (drawn) state.SkipWithError("an idle frame drew");
    engine::Engine::Reset();
}
BENCHMARK(BM_IdleFrame_AdOverlayHidden)->Unit(benchmark::kMicrosecond);

// One tick of the idle title screen at the idle rate: the clouds drift
// and only their parts are redrawn.
void BM_TitleCloudTick_540x960(benchmark::State& state) {
    LoadTitle();
    auto out = engine::render::FrameRenderer::CreateOffscreen(540, 960);
    out->Render();
    int64_t pixels = 0, drawn = 0;
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            engine::Engine::Frame(0.1f);
            drawn += out->Render() ? 1 : 0;
            pixels += out->drawnPixels();
        }
    });
    state.counters["drawn%"] = 100.0 * double(drawn) / double(state.iterations());
    state.counters["pixels"] = double(pixels) / double(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_TitleCloudTick_540x960)->Unit(benchmark::kMicrosecond);

void BM_DemoGameFrame(benchmark::State& state) {
    LoadScene("Demo");
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) engine::Engine::Frame(kFrame);
    });
    engine::Engine::Reset();
}
BENCHMARK(BM_DemoGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

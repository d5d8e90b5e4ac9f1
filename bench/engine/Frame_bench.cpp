/*
 * Times whole engine frames under two loads: 1,000 components with empty updates, and 10,000
 * coroutines that each wait one frame. Both benchmarks build their scene between two engine resets
 * and keep that setup outside the measured loop, while starting the coroutines is part of what is
 * measured.
 */
#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace {

struct EmptyUpdate : engine::Component {
    void Update() override {}
};

void BM_Frame_1000EmptyComponents(benchmark::State& state) {
    engine::Engine::Reset();
    for (int i = 0; i < 100; ++i) {
        auto* go = engine::GameObject::Create("Holder");
        for (int k = 0; k < 10; ++k) go->AddComponent<EmptyUpdate>();
    }
    engine::Engine::RunFrames(3);  // Start runs once; lists settle
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) engine::Engine::Frame(1.0f / 60.0f);
    });
    engine::Engine::Reset();
}
BENCHMARK(BM_Frame_1000EmptyComponents);

struct Host : engine::Component {};

engine::Routine WaitOneFrame() { co_await engine::NextFrame{}; }

void BM_Routines_10000OneFrame(benchmark::State& state) {
    engine::Engine::Reset();
    auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            for (int i = 0; i < 10000; ++i) host->StartCoroutine(WaitOneFrame());
            engine::Engine::Frame(1.0f / 60.0f);
            engine::Engine::Frame(1.0f / 60.0f);  // the sweep frees what ended
        }
    });
    // A routine that outlived its iteration would add work to the later ones, so leftovers fail
    // the run instead of skewing its time.
    if (engine::Routines::RunningCount() != 0) state.SkipWithError("routines left running");
    engine::Engine::Reset();
}
BENCHMARK(BM_Routines_10000OneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// One frame of 1,000 running tweens: anchored positions, scales, rotations,
// colours and getter/setter floats on 250 objects, endless yoyo loops of
// different lengths with different eases, so loops wrap while measured.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/tween/DOTween.h"

namespace {

struct Tint : engine::Component {
    engine::Color color;
    float value = 0;
};

void BM_Tweens_1000(benchmark::State& state) {
    using namespace engine;
    Engine::Reset();
    const Ease eases[] = {Ease::OutQuad, Ease::OutBack, Ease::InOutCubic, Ease::Linear, Ease::OutBounce};
    for (int i = 0; i < 250; ++i) {
        GameObject* go = GameObject::Create("tile");
        Transform* t = go->transform();
        auto* tint = go->AddComponent<Tint>();
        // Durations run from 0.5 s at i = 0 to 1.99 s at i = 149, then start over at i = 150,
        // which spreads the loop ends over many frames.
        float d = 0.5f + 0.01f * float(i % 150);
        Ease e = eases[i % 5];
        DOAnchorPos(t, {float(i), 500}, d).SetEase(e).SetLoops(-1, LoopType::Yoyo);
        DOScale(t, 1.2f, d * 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
        // Odd tiles rotate and even ones change colour, so each object carries four tweens: 250 *
        // 4 gives the 1,000 checked below.
        if (i % 2)
            DOLocalRotate(t, {0, 0, 90}, d).SetEase(e).SetLoops(-1, LoopType::Restart);
        else
            DOColor(tint, Color{1, 0, 0, 0.5f}, d).SetEase(e).SetLoops(-1, LoopType::Yoyo);
        // Both lambdas hold a bare pointer to tint, so this tween must not outlive go; the link
        // ties the two together.
        DOTween::To([tint] { return tint->value; }, [tint](float v) { tint->value = v; }, 1.0f, d)
            .SetLink(go)
            .SetLoops(-1, LoopType::Yoyo);
    }
    // Steps the clock by hand and runs only the tween update, which keeps the rest of an engine
    // frame out of the measurement.
    auto frame = [] {
        ++Time::frameCount;
        Time::deltaTime = Time::unscaledDeltaTime = 1.0f / 60;
        DOTween::UpdateAll();
    };
    // Ten frames last about 0.17 s, less than the shortest tween (0.25 s, the scale at d = 0.5).
    for (int i = 0; i < 10; ++i) frame();  // every tween started
    if (DOTween::TotalPlayingTweens() != 1000) state.SkipWithError("expected 1000 playing tweens");
    BENCH_COUNT_ALLOCS(state, for (auto _ : state) frame());
    state.counters["tweens"] = DOTween::TotalPlayingTweens();
    Engine::Reset();
}
BENCHMARK(BM_Tweens_1000)->Unit(benchmark::kMicrosecond);

}  // namespace

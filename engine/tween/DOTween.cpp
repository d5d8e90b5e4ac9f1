/*
 * Drives the shared tween pool from the engine's frame loop and offers the bulk queries and kills.
 * The registrations at the top hook UpdateAll, Clear and the frame demand into the engine. Queries
 * and kills walk the pool's active list through ForEachLive, while UpdateAll steps the tweens and
 * then sweeps the pool.
 */
#include "engine/tween/DOTween.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/tween/detail/TweenPlayer.h"
#include "engine/tween/detail/TweenPool.h"

namespace engine {

namespace {
// These constants exist for their initializers, which register the hooks during static
// initialization.
const bool registered = Engine::AddSystem(SystemPhase::AfterUpdate, &DOTween::UpdateAll);
const bool resetHook = Engine::AddResetHook(&DOTween::Clear);
// A playing tween needs frames at the display rate.
const bool frameDemand =
    Engine::AddFrameDemand([] { return DOTween::TotalPlayingTweens() > 0 ? 0.0 : Engine::kNever; });

// Top-level tweens that are still alive, in creation order. `fn` may add
// tweens; those are not visited.
template <class Fn>
void ForEachLive(Fn fn) {
    auto& pool = detail::TweenPool::Get();
    size_t n = pool.active().size();
    // The count taken at the start leaves out tweens added by fn; the second test covers a list
    // that shrinks meanwhile.
    for (size_t i = 0; i < n && i < pool.active().size(); ++i) {
        detail::TweenData& t = pool.At(pool.active()[i]);
        if (t.inUse && !t.killed && !t.isChild) fn(t);
    }
}

int KillWhere(bool complete, const detail::Handle* target) {
    detail::TweenPool::Busy busy;
    int count = 0;
    ForEachLive([&](detail::TweenData& t) {
        // A null target matches every tween.
        if (target && t.target.get() != target) return;
        if (complete) detail::CompleteTween(t, false);
        detail::KillTween(t, true);
        ++count;
    });
    return count;
}
}  // namespace

engine::Sequence DOTween::Sequence() { return engine::Sequence(detail::CreateSequence()); }

// A null object returns 0 here, because KillWhere takes a null handle to mean all tweens.
int DOTween::Kill(Object* target, bool complete) { return target ? KillWhere(complete, target->handle().get()) : 0; }

int DOTween::KillAll(bool complete) { return KillWhere(complete, nullptr); }

bool DOTween::IsTweening(Object* target) {
    if (!target) return false;
    bool found = false;
    ForEachLive([&](detail::TweenData& t) {
        found = found || (t.target.get() == target->handle().get() && t.playing && !t.completed);
    });
    return found;
}

int DOTween::TotalActiveTweens() {
    int count = 0;
    ForEachLive([&](detail::TweenData&) { ++count; });
    return count;
}

int DOTween::TotalPlayingTweens() {
    int count = 0;
    // Paused tweens don't count, so when nothing else plays the frame demand above returns kNever.
    ForEachLive([&](detail::TweenData& t) { count += t.playing && !t.completed ? 1 : 0; });
    return count;
}

void DOTween::UpdateAll() {
    auto& pool = detail::TweenPool::Get();
    const double scaled = Time::deltaTime, unscaled = Time::unscaledDeltaTime;
    const int frame = Time::frameCount;
    {
        detail::TweenPool::Busy busy;
        detail::StepAll(scaled, unscaled, frame);
    }
    pool.Sweep();
}

void DOTween::Clear() { detail::TweenPool::Get().Clear(); }

}  // namespace engine

#include "game/frame/KivoMainThreadDispatcher.h"

#include <memory>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"

namespace VeskGames::Thread {

ENGINE_REGISTER_COMPONENT_AS("VeskGames.Thread.KivoMainThreadDispatcher", KivoMainThreadDispatcher);

KivoMainThreadDispatcher::ExecutionQueue& KivoMainThreadDispatcher::_executionQueue() {
    static ExecutionQueue* q = new ExecutionQueue();  // outlives every thread that may still enqueue
    return *q;
}

void KivoMainThreadDispatcher::Enqueue(engine::Routine routine) {
    // std::function needs a copyable callable; the routine is move-only.
    auto held = std::make_shared<engine::Routine>(std::move(routine));
    {
        ExecutionQueue& q = _executionQueue();
        std::lock_guard guard(q.lock);
        q.actions.push([held] { Instance()->StartCoroutine(std::move(*held)); });
    }
    // Work queued before any dispatcher exists must not wait forever: make
    // sure one is there at the next frame (on the main thread).
    engine::Engine::Post([] { Instance(); });
}

void KivoMainThreadDispatcher::Enqueue(std::function<void()> action) { Enqueue(ActionWrapper(std::move(action))); }

engine::Routine KivoMainThreadDispatcher::ActionWrapper(std::function<void()> a) {
    a();
    co_await engine::NextFrame{};
}

void KivoMainThreadDispatcher::Update() {
    // A duplicate waiting for its destruction must not take work: routines
    // it started would end with it.
    if (instance.get() != this) return;
    ExecutionQueue& q = _executionQueue();
    std::lock_guard guard(q.lock);
    // Only what was queued before the drain: an action that enqueues more
    // (even itself) defers that to the next frame instead of looping here.
    for (size_t n = q.actions.size(); n > 0 && !q.actions.empty(); --n) {
        std::function<void()> action = std::move(q.actions.front());
        q.actions.pop();
        action();
    }
}

}  // namespace VeskGames::Thread

#include "game/frame/KivoMainThreadDispatcher.h"

#include <memory>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"

namespace VeskGames::Thread {

ENGINE_REGISTER_COMPONENT_AS("VeskGames.Thread.KivoMainThreadDispatcher", KivoMainThreadDispatcher);

void KivoMainThreadDispatcher::Enqueue(engine::Routine routine) {
    // std::function needs a copyable callable; the routine is move-only.
    auto held = std::make_shared<engine::Routine>(std::move(routine));
    // On the main thread at the next frame: work queued before any
    // dispatcher exists makes one there.
    engine::Engine::Post([held] {
        if (KivoMainThreadDispatcher* d = Instance()) d->StartCoroutine(std::move(*held));
    });
}

void KivoMainThreadDispatcher::Enqueue(std::function<void()> action) { Enqueue(ActionWrapper(std::move(action))); }

engine::Routine KivoMainThreadDispatcher::ActionWrapper(std::function<void()> a) {
    a();
    co_await engine::NextFrame{};
}

}  // namespace VeskGames::Thread

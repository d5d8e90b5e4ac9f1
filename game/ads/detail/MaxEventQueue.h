// Subscriptions to the mediation SDK's events whose effects run on the main
// thread. The SDK raises its events on a thread of its own; each handler
// here only copies the event's arguments and queues the work on the
// main-thread dispatcher, where it runs if its owner still exists. The
// subscriptions end with this object.
#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/sdk/MaxSdkEvent.h"
#include "game/frame/KivoMainThreadDispatcher.h"

namespace VeskGames::ad::detail {

class MaxEventQueue {
public:
    MaxEventQueue() = default;
    MaxEventQueue(const MaxEventQueue&) = delete;
    MaxEventQueue& operator=(const MaxEventQueue&) = delete;
    ~MaxEventQueue() {
        for (auto& remove : removers_) remove();
    }

    // `handler(owner, args...)` on the main thread for every `event`.
    template <class Owner, class Handler, class... Args>
    void On(std::weak_ptr<Owner> owner, Handler handler, engine::sdk::MaxSdkEvent<Args...>& event) {
        const int id = event.Add([owner, handler](Args... args) {
            auto held = std::make_tuple(std::decay_t<Args>(args)...);
            Thread::KivoMainThreadDispatcher::Enqueue(std::function<void()>([owner, handler, held] {
                if (std::shared_ptr<Owner> o = owner.lock())
                    std::apply([&](const auto&... a) { handler(*o, a...); }, held);
            }));
        });
        removers_.push_back([&event, id] { event.Remove(id); });
    }

private:
    std::vector<std::function<void()>> removers_;
};

}  // namespace VeskGames::ad::detail

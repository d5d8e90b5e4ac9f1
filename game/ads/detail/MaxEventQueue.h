// Subscriptions to the mediation SDK's events whose effects run on the main
// thread. The SDK raises its events on a thread of its own; each handler
// here only copies the event's arguments and queues the work on the
// main-thread dispatcher, where it runs if its owner still exists and the
// event names one of the owner's ad units (`owner.Owns(unit)`: the SDK
// raises every unit's events to every subscriber, and two networks of the
// same SDK must not both act on one show). The subscriptions end with this
// object.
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

    // `handler(owner, unit, args...)` on the main thread for every `event`
    // of one of the owner's units.
    template <class Owner, class Handler, class Unit, class... Args>
    void On(std::weak_ptr<Owner> owner, Handler handler, engine::sdk::MaxSdkEvent<Unit, Args...>& event) {
        const int id = event.Add([owner, handler](Unit unit, Args... args) {
            auto held = std::make_tuple(std::decay_t<Unit>(unit), std::decay_t<Args>(args)...);
            Thread::KivoMainThreadDispatcher::Enqueue(std::function<void()>([owner, handler, held] {
                std::shared_ptr<Owner> o = owner.lock();
                if (o && o->Owns(std::get<0>(held)))
                    std::apply([&](const auto&... a) { handler(*o, a...); }, held);
            }));
        });
        removers_.push_back([&event, id] { event.Remove(id); });
    }

private:
    std::vector<std::function<void()>> removers_;
};

}  // namespace VeskGames::ad::detail

// The subscribing side of an event with zero to four arguments. A handler is
// called once per registration, in registration order; removal takes out
// every registration equal to the given handler (see FEventHandler.h).
#pragma once
#include <memory>

#include "game/frame/events/FEventHandler.h"
#include "game/frame/events/FEventRegisterBase.h"
#include "game/frame/events/HandlerRemover.h"
#include "game/frame/events/IRelease.h"

namespace vesk::uiframework {

template <class... Args>
class FEventRegister : public FEventRegisterBase {
    static_assert(sizeof...(Args) <= 4, "events take at most four arguments");

public:
    using Handler = FEventHandler<Args...>;

    void AddEventHandler(const Handler& cb) { _AddEventHandler(cb.cell()); }

    void RemoveEventHandler(const Handler& cb) {
        if (cb.cell()) _RemoveEventHandler(*cb.cell());
    }

    std::shared_ptr<IRelease> Subscribe(const Handler& cb) {
        _AddEventHandler(cb.cell());
        return std::make_shared<HandlerRemover>(this, cb.cell());
    }

protected:
    // A handler's exception ends the broadcast there and reaches the raiser.
    void _BroadCastEvent(Args... args) {
        std::shared_ptr<const HandlerList> list = _delegate;  // the list as it was when we began
        if (!list) return;
        bool sawDead = false;
        for (const auto& h : *list) {
            if (!h->ReceiverAlive()) {
                sawDead = true;
                continue;
            }
            static_cast<const detail::TypedCell<Args...>&>(*h).call(args...);
        }
        if (sawDead) DropDeadReceivers();
    }

private:
    void DropDeadReceivers() {
        if (!_delegate) return;
        auto next = std::make_shared<HandlerList>();
        for (const auto& h : *_delegate)
            if (h->ReceiverAlive()) next->push_back(h);
        if (next->empty())
            _delegate.reset();
        else
            _delegate = std::move(next);
    }
};

}  // namespace vesk::uiframework

/*
 * Counts handlers and rebuilds the list: each change fills a new vector and puts it in place with
 * one assignment at the end. An empty list is stored as null, so readers need only test the
 * pointer.
 */
#include "game/frame/events/FEventRegisterBase.h"

namespace vesk::uiframework {

// The register is the lasting owner of this cell, so weak pointers taken from it expire when the
// register is destroyed.
FEventRegisterBase::FEventRegisterBase() : self_(std::make_shared<FEventRegisterBase*>(this)) {}

FEventRegisterBase::~FEventRegisterBase() = default;

int FEventRegisterBase::HandlerCount() const {
    int n = 0;
    if (_delegate)
        for (const auto& h : *_delegate) n += h->ReceiverAlive() ? 1 : 0;
    return n;
}

void FEventRegisterBase::_AddEventHandler(std::shared_ptr<const detail::HandlerCell> cb) {
    if (!cb) return;
    auto next = std::make_shared<HandlerList>();
    if (_delegate) {
        next->reserve(_delegate->size() + 1);
        // Handlers of destroyed receivers are dropped whenever a new list is built.
        for (const auto& h : *_delegate)
            if (h->ReceiverAlive()) next->push_back(h);
    }
    next->push_back(std::move(cb));
    _delegate = std::move(next);
}

void FEventRegisterBase::_RemoveEventHandler(const detail::HandlerCell& cb) {
    if (!_delegate) return;
    auto next = std::make_shared<HandlerList>();
    // Dead receivers are left out too, so the new list can be empty even when nothing equalled cb.
    for (const auto& h : *_delegate)
        if (h->ReceiverAlive() && !(h->key == cb.key)) next->push_back(h);
    if (next->empty())
        _delegate.reset();
    else
        _delegate = std::move(next);
}

}  // namespace vesk::uiframework

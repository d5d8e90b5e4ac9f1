// An event with zero to four typed arguments, held as a static field of the
// class that owns the change:
//
//   struct GCLogin { static inline vesk::uiframework::FEvent<> goldChangeEvent; };
//   GCLogin::goldChangeEvent.AddEventHandler({this, &GoldView::Refresh});
//   GCLogin::goldChangeEvent.RemoveEventHandler({this, &GoldView::Refresh});
//   view->AutoRelease(Abroad2Manager::countEvent.Subscribe({this, &CashWindow::OnCount}));
//   GCLogin::goldChangeEvent.BroadCastEvent();
//
// Main thread only.
#pragma once
#include "game/frame/events/FEventRegister.h"

namespace vesk::uiframework {

template <class... Args>
class FEvent : public FEventRegister<Args...> {
public:
    void BroadCastEvent(Args... args) { this->_BroadCastEvent(args...); }
};

}  // namespace vesk::uiframework

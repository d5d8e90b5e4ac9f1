// A callback the window framework keeps in a list (open and close
// callbacks, a view's per-frame actions): any callable, or a receiver with
// one of its operations. Compared as event handlers are
// (game/frame/events/FEventHandler.h): the same callback is not added twice,
// and one built anew from the same receiver and operation removes it. A
// receiver that is a scene object is watched: once it is gone the callback
// is skipped. Its constructors take only what fits its arguments, so the two
// forms of an overloaded registration are told apart:
//
//   ui->AddCloseAction([] { ... });                        // no argument
//   ui->AddCloseAction([](WindowBase* w) { ... });         // the closed window
//   ui->AddCloseAction({this, &Panel::OnRewardClosed});    // by the operation's signature
#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

#include "game/frame/events/FEventHandler.h"

namespace vesk::uiframework {

template <class... Args>
class UIAction : public FEventHandler<Args...> {
    template <class R, class F>
    static constexpr bool kFitsReceiver = std::is_member_function_pointer_v<std::decay_t<F>>
                                              ? std::is_invocable_v<std::decay_t<F>, R*, Args...>
                                              : std::is_invocable_v<std::decay_t<F>&, Args...>;

public:
    UIAction() = default;
    UIAction(std::nullptr_t) {}

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, UIAction> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                 std::is_invocable_v<std::decay_t<F>&, Args...>)
    UIAction(F&& f) : FEventHandler<Args...>(std::forward<F>(f)) {}

    template <class R, class F>
        requires kFitsReceiver<R, F>
    UIAction(R* receiver, F&& op) : FEventHandler<Args...>(receiver, std::forward<F>(op)) {}

    // Set, and its receiver (if watched) still lives.
    bool Live() const { return bool(*this) && this->cell()->ReceiverAlive(); }
};

}  // namespace vesk::uiframework

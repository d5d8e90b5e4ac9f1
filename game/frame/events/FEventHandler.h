// One handler of an event: a void callable plus the identity that removal
// compares. Handlers are built implicitly from what AddEventHandler,
// RemoveEventHandler and Subscribe are given:
//
//   {this, &CashView::OnGoldChange}  receiver + member function: equal to any
//                                    handler built anew from the same two
//   &OnGoldChanged                   free function: equal by function pointer
//   {this, [this] { Refresh(); }}    receiver + lambda: equal for the same
//                                    receiver and the same lambda expression
//   [] { ... }                       lambda alone: a handler of its own; copies
//                                    of it are equal, so remove it through the
//                                    copy you kept or the Subscribe handle
//
// A receiver that is a scene object is watched: once it is destroyed the
// handler is skipped and dropped, so an event never calls into a dead view.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace vesk::uiframework {

// Receiver + operation, compared by value.
struct FEventHandlerKey {
    const void* receiver = nullptr;           // null for free functions and lone lambdas
    const std::type_info* operation = nullptr;  // type of the function pointer or lambda
    std::array<unsigned char, 32> bytes{};    // the function or member-function pointer
    uint64_t token = 0;                       // identity of a lone callable, shared by copies

    bool operator==(const FEventHandlerKey& o) const {
        return receiver == o.receiver && token == o.token && bytes == o.bytes &&
               (operation == o.operation || (operation && o.operation && *operation == *o.operation));
    }
};

namespace detail {

uint64_t NextHandlerToken();

struct HandlerCell {
    virtual ~HandlerCell() = default;
    FEventHandlerKey key;
    std::weak_ptr<engine::detail::Handle> receiverHandle;
    bool watchesReceiver = false;

    bool ReceiverAlive() const { return !watchesReceiver || engine::Alive(receiverHandle); }
};

template <class... Args>
struct TypedCell final : HandlerCell {
    std::function<void(Args...)> call;
};

template <class P>
void CopyPointerBytes(FEventHandlerKey& key, const P& p) {
    static_assert(sizeof(P) <= sizeof(key.bytes), "pointer wider than the key");
    std::memcpy(key.bytes.data(), &p, sizeof(P));
}

template <class R>
const void* ReceiverAddress(R* r) {
    // The object's own address, whichever base pointer it came through.
    if constexpr (std::is_polymorphic_v<R>)
        return dynamic_cast<const void*>(r);
    else
        return static_cast<const void*>(r);
}

}  // namespace detail

template <class... Args>
class FEventHandler {
public:
    FEventHandler() = default;
    FEventHandler(std::nullptr_t) {}

    // Receiver + member function, or receiver + callable (a lambda).
    template <class R, class F>
    FEventHandler(R* receiver, F&& op) {
        auto cell = std::make_shared<detail::TypedCell<Args...>>();
        using Op = std::decay_t<F>;
        cell->key.receiver = detail::ReceiverAddress(receiver);
        cell->key.operation = &typeid(Op);
        if constexpr (std::is_member_function_pointer_v<Op>) {
            static_assert(std::is_invocable_v<Op, R*, Args...>, "member function does not take the event's arguments");
            detail::CopyPointerBytes(cell->key, op);
            cell->call = [receiver, op](Args... a) { (receiver->*op)(std::forward<Args>(a)...); };
        } else {
            static_assert(std::is_invocable_v<Op, Args...>, "callable does not take the event's arguments");
            cell->call = std::function<void(Args...)>(std::forward<F>(op));
        }
        if constexpr (std::is_base_of_v<engine::Object, R>) {
            if (receiver) {
                cell->receiverHandle = static_cast<const engine::Object*>(receiver)->handle();
                cell->watchesReceiver = true;
            }
        }
        cell_ = std::move(cell);
    }

    // A free function, or any other callable on its own.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FEventHandler> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t>>>
    FEventHandler(F&& f) {
        using Op = std::decay_t<F>;
        static_assert(std::is_invocable_v<Op, Args...>, "callable does not take the event's arguments");
        auto cell = std::make_shared<detail::TypedCell<Args...>>();
        if constexpr (std::is_pointer_v<Op> && std::is_function_v<std::remove_pointer_t<Op>>) {
            Op fn = f;
            if (!fn) return;
            cell->key.operation = &typeid(Op);
            detail::CopyPointerBytes(cell->key, fn);
        } else {
            cell->key.operation = &typeid(Op);
            cell->key.token = detail::NextHandlerToken();
        }
        cell->call = std::function<void(Args...)>(std::forward<F>(f));
        if (!cell->call) return;  // an empty std::function is no handler
        cell_ = std::move(cell);
    }

    explicit operator bool() const { return cell_ != nullptr; }
    void operator()(Args... a) const { cell_->call(std::forward<Args>(a)...); }
    bool operator==(const FEventHandler& o) const {
        return cell_ == o.cell_ || (cell_ && o.cell_ && cell_->key == o.cell_->key);
    }

    const std::shared_ptr<const detail::TypedCell<Args...>>& cell() const { return cell_; }

private:
    std::shared_ptr<const detail::TypedCell<Args...>> cell_;
};

}  // namespace vesk::uiframework

// A result that other code completes and one routine awaits. The producer
// keeps the Promise and completes it once with a value or an error; the
// routine holds the Future and `co_await future` yields the value or
// rethrows the error. Nothing is polled per frame: completing wakes the
// waiting routine, which resumes in the same frame's routine pass (in the
// pre-Update phase when completed there, else after Update; completed after
// that, at the next frame's pre-Update phase). A future completed before it
// is awaited does not suspend. A routine dropped while it waits (its owner
// destroyed, or stopped) drops its future; completing it then is harmless,
// and the producer can see it through Promise::Abandoned() and give up the
// work. A promise dropped without completing fails its future with
// BrokenPromise. Main thread only: other threads hand the completion over
// with Engine::Post.
//
//   engine::Promise<int> p;
//   engine::Future<int> f = p.GetFuture();
//   ... routine: int v = co_await std::move(f);
//   ... later, elsewhere: p.SetValue(7);
#pragma once
#include <cassert>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/Routine.h"

namespace engine {

// The error of a future whose promise was dropped before completing.
class BrokenPromise : public std::runtime_error {
public:
    BrokenPromise() : std::runtime_error("the awaited result was abandoned before it completed") {}
};

namespace detail {

struct FutureStateBase {
    RoutineState* waiter = nullptr;  // the routine suspended on it, if any
    bool done = false;
    bool futureTaken = false;
    std::exception_ptr error;

    bool Finish() {
        if (done) return false;
        done = true;
        if (waiter) Wake(waiter);
        return true;
    }
};

template <class T>
struct FutureState : FutureStateBase {
    std::optional<T> value;
};

template <>
struct FutureState<void> : FutureStateBase {};

}  // namespace detail

template <class T>
class Promise;

template <class T = void>
class [[nodiscard]] Future {
    using State = detail::FutureState<T>;

public:
    Future() = default;
    Future(Future&&) noexcept = default;
    Future& operator=(Future&&) noexcept = default;
    Future(const Future&) = delete;

    bool valid() const { return s_ != nullptr; }
    bool IsCompleted() const { return s_ && s_->done; }

    // Lives in the awaiting routine's frame, so a routine dropped while it
    // waits unregisters itself however the future is held.
    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> s) : s_(std::move(s)) {}
        Awaiter(const Awaiter&) = delete;
        ~Awaiter() {
            if (registered_ && s_->waiter == registered_) s_->waiter = nullptr;
        }
        bool await_ready() const noexcept { return s_->done; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) {
            assert(!s_->waiter && "a Future has one waiter");
            registered_ = s_->waiter = h.promise().state;
            detail::SuspendOn(h, detail::WaitKind::External);
        }
        T await_resume() {
            if (registered_ && s_->waiter == registered_) s_->waiter = nullptr;
            registered_ = nullptr;
            if (s_->error) std::rethrow_exception(s_->error);
            if constexpr (!std::is_void_v<T>) {
                assert(s_->value && "a Future's value was already taken");
                return std::move(*s_->value);
            }
        }

    private:
        std::shared_ptr<State> s_;
        detail::RoutineState* registered_ = nullptr;
    };
    // Awaited once: the value is moved out.
    Awaiter operator co_await() const {
        assert(s_ && "awaiting an empty Future");
        return Awaiter(s_);
    }

private:
    friend class Promise<T>;
    explicit Future(std::shared_ptr<State> s) : s_(std::move(s)) {}
    std::shared_ptr<State> s_;
};

template <class T = void>
class Promise {
public:
    Promise() : s_(std::make_shared<detail::FutureState<T>>()) {}
    Promise(Promise&& o) noexcept : s_(std::move(o.s_)) {}
    Promise& operator=(Promise&& o) noexcept {
        if (this != &o) {
            Break();
            s_ = std::move(o.s_);
        }
        return *this;
    }
    Promise(const Promise&) = delete;
    ~Promise() { Break(); }

    // The one future of this promise.
    Future<T> GetFuture() {
        assert(s_ && !s_->futureTaken && "a Promise gives one Future");
        s_->futureTaken = true;
        return Future<T>(s_);
    }

    // Complete once; a later completion is ignored and returns false.
    template <class U = T>
        requires(!std::is_void_v<T>)
    bool SetValue(U&& v) {
        if (!s_ || s_->done) return false;
        s_->value.emplace(std::forward<U>(v));
        return s_->Finish();
    }
    bool SetValue()
        requires std::is_void_v<T>
    {
        return s_ && s_->Finish();
    }
    bool SetException(std::exception_ptr error) {
        if (!s_ || s_->done) return false;
        s_->error = std::move(error);
        return s_->Finish();
    }
    template <class E>
    bool SetError(E error) {
        return SetException(std::make_exception_ptr(std::move(error)));
    }

    bool IsCompleted() const { return s_ && s_->done; }
    // The future was taken and dropped (with any routine awaiting it):
    // nobody will read the result.
    bool Abandoned() const { return s_ && s_->futureTaken && s_.use_count() == 1; }

private:
    void Break() {
        if (s_ && !s_->done) SetError(BrokenPromise());
        s_.reset();
    }
    std::shared_ptr<detail::FutureState<T>> s_;
};

// A future that is already complete.
template <class T>
Future<std::decay_t<T>> MakeReadyFuture(T&& value) {
    Promise<std::decay_t<T>> p;
    auto f = p.GetFuture();
    p.SetValue(std::forward<T>(value));
    return f;
}

template <class T, class E>
Future<T> MakeFailedFuture(E error) {
    Promise<T> p;
    auto f = p.GetFuture();
    p.SetError(std::move(error));
    return f;
}

}  // namespace engine

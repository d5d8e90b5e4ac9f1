// A routine step that gives a value back: a function returning
// engine::Task<T> is awaited from a routine (or another Task) and
// `co_await Load()` yields its `co_return` value or rethrows what it threw.
// Like a nested Routine it starts when awaited, runs at once until its first
// wait, resumes its caller when it ends and is stopped with the routine's
// owner. A Task is awaited once; one that is never awaited never runs.
//
//   engine::Task<int> CountDown(int n) { co_await engine::WaitForSeconds{1}; co_return n - 1; }
//   engine::Routine Run() { int left = co_await CountDown(3); ... }
#pragma once
#include <cassert>
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

#include "engine/Routine.h"

namespace engine {

template <class T>
class Task;

namespace detail {

template <class T>
struct TaskPromiseBase : RoutinePromiseBase {
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            return LeaveChild(h.promise());
        }
        void await_resume() noexcept {}
    };
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    std::optional<T> value;
    template <class U = T>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T Take() {
        if (this->error) std::rethrow_exception(this->error);
        assert(value && "a Task's value was already taken");
        return std::move(*value);
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    void return_void() {}
    void Take() {
        if (error) std::rethrow_exception(error);
    }
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::TaskPromise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }

    bool await_ready() const noexcept {
        assert(h_ && "awaiting an empty Task");
        return h_.done();
    }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        return detail::EnterChild(h_.promise(), h_, parent.promise(), parent);
    }
    T await_resume() { return h_.promise().Take(); }

private:
    explicit Task(Handle h) : h_(h) {}
    Handle h_;
};

}  // namespace engine

// Timed routines on C++20 coroutines. A routine is a function returning
// engine::Routine; it is started on a component (Component::StartCoroutine)
// and runs at once until its first wait. Awaitables: NextFrame,
// WaitForFixedUpdate, WaitForSeconds, WaitForSecondsRealtime,
// WaitForEndOfFrame, WaitUntil, WaitWhile and a nested Routine (which runs at
// once and resumes its caller when it ends). A routine ends with its owner
// (destroyed, or its game object deactivated) or when stopped; an exception
// ends that routine only and is logged with the owner's name.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Object;

namespace detail {
struct RoutineState;
}

// Handle of a started routine, for StopCoroutine.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> parent;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Nested: `co_await Child();` runs the child now and resumes here when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, FixedStep, Seconds, Realtime, EndOfFrame, Predicate };
void SuspendOn(Routine::Handle h, WaitKind kind, double amount, const std::function<bool()>* predicate,
               bool predicateValue);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::NextFrame, 0, nullptr, true); }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::FixedStep, 0, nullptr, true); }
    void await_resume() const noexcept {}
};

// Scaled game time; resumes on the first frame whose time has advanced by
// at least `seconds` since the wait began (never in the same frame).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::Seconds, seconds, nullptr, true); }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::Realtime, seconds, nullptr, true); }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::EndOfFrame, 0, nullptr, true); }
    void await_resume() const noexcept {}
};

// Checked once at the wait and then once per frame after Update.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::Predicate, 0, &predicate, true); }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::Predicate, 0, &predicate, false); }
    void await_resume() const noexcept {}
};

// Process-wide routine scheduler (driven by the engine loop).
class Routines {
public:
    // Starts a routine owned by `owner` (may be null: runs until it ends).
    static Coroutine Start(Routine routine, Object* owner);
    static void Stop(Coroutine c);
    static void StopAll(const Object* owner);
    static int RunningCount();
    // Real seconds until the earliest waiting routine may resume, at the
    // present time scale: 0 for waits on the next frame, a fixed step, the
    // end of a frame or a predicate; infinity when none waits on time.
    static double SecondsUntilResume();

    // Engine loop phases.
    static void ResumeFixedStep();
    static void ResumeAfterUpdate();
    static void ResumeEndOfFrame();
    // Frees finished and stopped routines and those whose owner is gone.
    static void Sweep();
    static void Clear();
    // Count of fixed steps taken so far (drives WaitForFixedUpdate).
    static uint64_t fixedStepCount;
};

}  // namespace engine

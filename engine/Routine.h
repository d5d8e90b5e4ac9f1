// Timed routines on C++20 coroutines. A routine is a function returning
// engine::Routine; it is started on a component (Component::StartCoroutine)
// and runs at once until its first wait. Awaitables: NextFrame,
// WaitForFixedUpdate, WaitForSeconds, WaitForSecondsRealtime,
// WaitForEndOfFrame, WaitUntil, WaitWhile, a nested Routine or Task<T> (which
// runs at once and resumes its caller when it ends; Task.h) and a Future<T>
// that other code completes (Future.h). A routine ends with its owner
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

// What every frame of a routine (the started Routine and the Routines and
// Tasks it awaits) knows: the scheduler's record of the whole routine, the
// frame to resume when this one ends, and the error it ended with.
struct RoutinePromiseBase {
    RoutineState* state = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr error;
};

// A nested frame starts now in its parent's routine; it returns the frame
// to run (the child).
std::coroutine_handle<> EnterChild(RoutinePromiseBase& child, std::coroutine_handle<> childFrame,
                                   RoutinePromiseBase& parent, std::coroutine_handle<> parentFrame) noexcept;
// A nested frame ended: the frame to run next (its parent, or nothing).
std::coroutine_handle<> LeaveChild(RoutinePromiseBase& child) noexcept;
}  // namespace detail

// Handle of a started routine, for StopCoroutine.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Routine {
public:
    struct promise_type : detail::RoutinePromiseBase {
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
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        return detail::EnterChild(h_.promise(), h_, parent.promise(), parent);
    }
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
// External: resumed when other code completes what the routine awaits (Wake).
enum class WaitKind : uint8_t { None, NextFrame, FixedStep, Seconds, Realtime, EndOfFrame, Predicate, External };
void SuspendState(RoutineState* st, std::coroutine_handle<> h, WaitKind kind, double amount,
                  const std::function<bool()>* predicate, bool predicateValue);
template <class P>
void SuspendOn(std::coroutine_handle<P> h, WaitKind kind, double amount = 0,
               const std::function<bool()>* predicate = nullptr, bool predicateValue = true) {
    SuspendState(h.promise().state, h, kind, amount, predicate, predicateValue);
}
// Marks a routine waiting on WaitKind::External as ready; it resumes in the
// next routine pass (the one running now, if any). Main thread only.
void Wake(RoutineState* st);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const { detail::SuspendOn(h, detail::WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const { detail::SuspendOn(h, detail::WaitKind::FixedStep); }
    void await_resume() const noexcept {}
};

// Scaled game time; resumes on the first frame whose time has advanced by
// at least `seconds` since the wait began (never in the same frame).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const { detail::SuspendOn(h, detail::WaitKind::Seconds, seconds); }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const { detail::SuspendOn(h, detail::WaitKind::Realtime, seconds); }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const { detail::SuspendOn(h, detail::WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

// Checked once at the wait and then once per frame after Update.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendOn(h, detail::WaitKind::Predicate, 0, &predicate, true);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendOn(h, detail::WaitKind::Predicate, 0, &predicate, false);
    }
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
    // Routines whose awaited result was completed (Future, HTTP transfers):
    // run in the pre-Update phase and again after Update, each time until
    // no completed result is left.
    static void ResumeCompleted();
    static void ResumeAfterUpdate();
    static void ResumeEndOfFrame();
    // Frees finished and stopped routines and those whose owner is gone.
    static void Sweep();
    static void Clear();
    // Count of fixed steps taken so far (drives WaitForFixedUpdate).
    static uint64_t fixedStepCount;
};

}  // namespace engine

/*
 * Schedules coroutines on behalf of the engine loop. Start records a routine and runs it to its
 * first wait; the awaitable then calls SuspendState, which notes in the routine's record what it
 * waits for. Each Resume phase walks the records and continues those whose condition holds. Nested
 * routines share the record of the outermost one, which tracks the innermost frame to resume.
 * Finished, stopped or orphaned routines are only skipped until Sweep destroys their frames.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Time.h"

namespace engine {

uint64_t Routines::fixedStepCount = 0;

namespace detail {

// One record per started routine. root is the outermost frame, the one Sweep destroys; leaf is the
// innermost frame, the one to resume.
struct RoutineState {
    uint64_t id = 0;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    std::weak_ptr<Handle> owner;
    // An empty weak pointer looks the same as a dead owner, so this flag tells routines started
    // without one apart.
    bool hasOwner = false;
    bool finished = false;
    bool stopped = false;
    WaitKind kind = WaitKind::None;
    bool woken = false;     // an External wait was completed
    int frame = 0;          // frame of the wait
    uint64_t fixedStep = 0;  // fixed step count at the wait
    // A deadline for the two timed waits. For EndOfFrame it is a flag instead: 1 when the wait
    // began inside that phase, otherwise 0.
    double until = 0;
    // Points into the awaitable held by the suspended frame, so it is valid only while that wait
    // lasts.
    const std::function<bool()>* predicate = nullptr;
    bool predicateValue = true;

    bool OwnerGone() const { return hasOwner && !Alive(owner); }
    bool Live() const { return !finished && !stopped && !OwnerGone(); }
};

}  // namespace detail

namespace {

using detail::RoutineState;
using detail::WaitKind;

bool inEndOfFrame = false;

struct Scheduler {
    // Held by pointer because promises keep raw RoutineState pointers, which must survive growth
    // of the vector.
    std::vector<std::unique_ptr<RoutineState>> states;
    std::vector<std::unique_ptr<RoutineState>> spare;  // reused to spare allocations
    uint64_t nextId = 1;
    bool dirty = false;
    int wakes = 0;  // Wake calls not yet looked at by ResumeCompleted
};

Scheduler& S() {
    static Scheduler s;
    return s;
}

std::string OwnerName(const RoutineState& st) {
    auto h = st.owner.lock();
    if (h && h->object) return h->object->DescribeForLog();
    return st.hasOwner ? "destroyed object" : "no owner";
}

// The wait is cleared before resuming, since the coroutine may suspend again inside resume() and
// record a new one that must not be erased.
void ResumeState(RoutineState& st) {
    st.kind = WaitKind::None;
    st.woken = false;
    st.leaf.resume();
}

template <class Ready>
void ResumeWhere(Ready ready) {
    auto& s = S();
    // Index loop: routines started while resuming are appended and already ran.
    for (size_t i = 0; i < s.states.size(); ++i) {
        RoutineState* st = s.states[i].get();
        // Live is tested at each step, so a routine stopped by one resumed earlier in this walk
        // does not run. Sweep must not run inside the walk, as it erases entries and may destroy
        // the running frame.
        if (st->kind == WaitKind::None || !st->Live()) continue;
        if (ready(*st)) ResumeState(*st);
    }
}

}  // namespace

// A nested frame hands control to its parent, which picks up any error. The outermost frame has
// nobody to rethrow to, so its error is logged here; the frame stays suspended for Sweep to
// destroy.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    RoutineState* st = p.state;
    if (p.parent) return detail::LeaveChild(p);
    if (st) {
        st->finished = true;
        S().dirty = true;
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Log::Exception(std::string("Routine of ") + OwnerName(*st) + " ended by exception: " + e.what());
            } catch (...) {
                Log::Exception("Routine of " + OwnerName(*st) + " ended by an unknown exception");
            }
        }
    }
    return std::noop_coroutine();
}

// Making the child the leaf means a wait inside it is resumed directly, without passing through
// its parents. Returning its handle runs it at once.
std::coroutine_handle<> detail::EnterChild(RoutinePromiseBase& child, std::coroutine_handle<> childFrame,
                                           RoutinePromiseBase& parent, std::coroutine_handle<> parentFrame) noexcept {
    child.parent = parentFrame;
    child.state = parent.state;
    if (child.state) child.state->leaf = childFrame;
    return childFrame;
}

std::coroutine_handle<> detail::LeaveChild(RoutinePromiseBase& child) noexcept {
    if (!child.parent) return std::noop_coroutine();
    if (child.state) child.state->leaf = child.parent;
    return child.parent;  // the parent's co_await rethrows a child's error
}

void detail::SuspendState(RoutineState* st, std::coroutine_handle<> h, WaitKind kind, double amount,
                          const std::function<bool()>* predicate, bool predicateValue) {
    if (!st) return;  // a routine that was never started cannot wait
    st->leaf = h;
    st->kind = kind;
    st->frame = Time::frameCount;
    st->fixedStep = Routines::fixedStepCount;
    st->predicate = predicate;
    st->predicateValue = predicateValue;
    // A wait of 0.5 begun at time 10 gets the deadline 10.5.
    if (kind == WaitKind::Seconds) st->until = double(Time::time) + amount;
    if (kind == WaitKind::Realtime) st->until = double(Time::realtimeSinceStartup) + amount;
    if (kind == WaitKind::EndOfFrame) st->until = inEndOfFrame ? 1 : 0;
    st->woken = false;
}

void detail::Wake(RoutineState* st) {
    // Only a routine already suspended on an External wait can be woken, and a second call before
    // it resumes counts for nothing.
    if (!st || st->kind != WaitKind::External || st->woken) return;
    st->woken = true;
    ++S().wakes;
}

Coroutine Routines::Start(Routine routine, Object* owner) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto& s = S();
    std::unique_ptr<RoutineState> st;
    if (!s.spare.empty()) {
        st = std::move(s.spare.back());
        s.spare.pop_back();
        *st = RoutineState{};
    } else {
        st = std::make_unique<RoutineState>();
    }
    st->id = s.nextId++;
    st->root = h;
    st->leaf = h;
    if (owner) {
        st->owner = owner->handle();
        st->hasOwner = true;
    }
    // Must be set before the first resume: SuspendState ignores a frame without a record, and its
    // wait would never end.
    h.promise().state = st.get();
    // The raw pointer is needed because st is moved into the list, which may also grow while the
    // routine runs.
    RoutineState* raw = st.get();
    s.states.push_back(std::move(st));
    raw->leaf.resume();
    return Coroutine{raw->id};
}

// Only marks the record, because the routine may be the one running now. A routine that stops
// itself continues to its next wait and is not resumed after it.
void Routines::Stop(Coroutine c) {
    if (!c) return;
    for (auto& st : S().states)
        if (st->id == c.id) {
            st->stopped = true;
            S().dirty = true;
        }
}

void Routines::StopAll(const Object* owner) {
    if (!owner) return;
    auto& s = S();
    for (auto& st : s.states) {
        auto h = st->owner.lock();
        if (st->hasOwner && h && h->object == owner) {
            st->stopped = true;
            s.dirty = true;
        }
    }
}

int Routines::RunningCount() {
    int n = 0;
    for (auto& st : S().states) n += st->Live() ? 1 : 0;
    return n;
}

double Routines::SecondsUntilResume() {
    double next = std::numeric_limits<double>::infinity();
    for (auto& st : S().states) {
        if (!st->Live()) continue;
        switch (st->kind) {
            case WaitKind::None: break;
            case WaitKind::Seconds:
                // Turns scaled time into real time: a deadline of 12 at time 10 with scale 0.5 is
                // 4 real seconds away. At scale 0 the wait sets no limit.
                if (Time::timeScale > 0) next = std::min(next, std::max(0.0, (st->until - double(Time::time)) / double(Time::timeScale)));
                break;
            case WaitKind::Realtime: next = std::min(next, std::max(0.0, st->until - double(Time::realtimeSinceStartup))); break;
            // A result completed for it resumes it at once; until then
            // whoever completes it wakes the loop.
            case WaitKind::External:
                if (st->woken) return 0;
                break;
            default: return 0;  // resumes on a coming frame
        }
    }
    return next;
}

void Routines::ResumeFixedStep() {
    ResumeWhere([](RoutineState& st) {
        // A wait begun during this phase carries the current count and so holds until a later
        // step.
        return st.kind == WaitKind::FixedStep && fixedStepCount > st.fixedStep;
    });
}

void Routines::ResumeCompleted() {
    auto& s = S();
    // A resumed routine may complete what another one awaits: that one
    // resumes in this same pass.
    while (s.wakes > 0) {
        // Reset before the walk, so that wakes made by resumed routines are counted and cause
        // another round.
        s.wakes = 0;
        ResumeWhere([](RoutineState& st) { return st.kind == WaitKind::External && st.woken; });
    }
}

void Routines::ResumeAfterUpdate() {
    ResumeWhere([](RoutineState& st) {
        switch (st.kind) {
            case WaitKind::NextFrame: return Time::frameCount > st.frame;
            // The frame test makes even a zero wait last until a later frame. The small margin
            // lets a clock that rounding left up to a microsecond short still count.
            case WaitKind::Seconds: return Time::frameCount > st.frame && double(Time::time) >= st.until - 1e-6;
            case WaitKind::Realtime:
                return Time::frameCount > st.frame && double(Time::realtimeSinceStartup) >= st.until - 1e-6;
            // The stored value is true for WaitUntil and false for WaitWhile, so one wait kind
            // serves both.
            case WaitKind::Predicate: return (*st.predicate)() == st.predicateValue;
            default: return false;
        }
    });
    // Lets results completed by the routines just resumed reach their waiters in the same frame.
    ResumeCompleted();
}

void Routines::ResumeEndOfFrame() {
    inEndOfFrame = true;
    int frame = Time::frameCount;
    ResumeWhere([frame](RoutineState& st) {
        // A wait begun during this phase belongs to the next frame's end.
        return st.kind == WaitKind::EndOfFrame && (st.frame < frame || st.until == 0);
    });
    inEndOfFrame = false;
}

// Call this only while no routine is running, since a stopped routine's frame is destroyed even if
// it is executing. A destroyed owner does not set dirty, hence the extra scan for one.
void Routines::Sweep() {
    auto& s = S();
    bool any = s.dirty;
    if (!any)
        for (auto& st : s.states)
            if (st->OwnerGone()) { any = true; break; }
    if (!any) return;
    // Cleared before frames are destroyed, so a stop requested by their destructors is kept for
    // the next sweep.
    s.dirty = false;
    // Frames are destroyed outside the vector walk: a frame's destructors may
    // start or stop other routines.
    std::vector<std::unique_ptr<RoutineState>> dead;
    // The stable partition keeps the survivors in start order, which is the order they resume in.
    auto keep = std::stable_partition(s.states.begin(), s.states.end(), [](auto& st) { return st->Live(); });
    for (auto it = keep; it != s.states.end(); ++it) dead.push_back(std::move(*it));
    s.states.erase(keep, s.states.end());
    for (auto& st : dead) {
        // Nested routines are held by objects inside their parents' frames, so destroying the root
        // frees the whole chain.
        if (st->root) st->root.destroy();
        st->root = {};
        if (s.spare.size() < 4096) s.spare.push_back(std::move(st));
    }
}

// Ids keep counting after a clear, so an old Coroutine handle cannot stop a routine started later.
void Routines::Clear() {
    auto& s = S();
    for (auto& st : s.states) st->stopped = true;
    s.dirty = true;
    Sweep();
    s.wakes = 0;
    fixedStepCount = 0;
}

}  // namespace engine

/*
 * Runs the game loop: Frame advances the clocks, then runs posted work, starts, fixed steps,
 * updates and destroys in a fixed order, with routines resumed and registered systems called in
 * between. RunFrames, RunSeconds and RunUntil step it by a given delta; RunRealtime steps it by
 * the steady clock and sleeps in the host as long as SecondsUntilNextFrame allows. They share the
 * one Loop behind L(). Post and Wake use locks and an atomic flag so that other threads can call
 * them; the clocks, demands and phase lists have no lock.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/detail/World.h"

namespace engine {

namespace {
// The clocks are doubles, since small deltas added to a large float get lost; Time receives float
// copies.
struct Loop {
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0, accumulator = 0;
    std::vector<void (*)()> preUpdate, afterUpdate, endOfFrame, frameEnd, resetHooks;
    std::mutex postMutex;
    std::vector<std::function<void()>> posted, running;

    // Idle and wake-up; deadlines are on `realtime` (frame starts).
    std::atomic<bool> woken{false};
    std::mutex hostMutex;
    FrameHost* host = nullptr;
    std::vector<Engine::FrameDemand> demands;
    double activeUntil = -1;
    double busyAt = -1e9;
    float idleRate = 10;
};
// Never freed, so static initialisers can register systems early and a thread can still post while
// the process exits.
Loop& L() {
    static Loop* l = new Loop();
    return *l;
}
}  // namespace

// Functions of one phase run in the order they were added. The constant result lets a static
// initialiser make the call.
bool Engine::AddSystem(SystemPhase phase, void (*fn)()) {
    switch (phase) {
        case SystemPhase::PreUpdate: L().preUpdate.push_back(fn); break;
        case SystemPhase::AfterUpdate: L().afterUpdate.push_back(fn); break;
        case SystemPhase::EndOfFrame: L().endOfFrame.push_back(fn); break;
        case SystemPhase::FrameEnd: L().frameEnd.push_back(fn); break;
    }
    return true;
}

bool Engine::AddResetHook(void (*fn)()) {
    L().resetHooks.push_back(fn);
    return true;
}

void Engine::Frame(float unscaledDelta) {
    Loop& l = L();
    auto& world = detail::World::Get();
    world.SetInFrame(true);

    // A negative delta counts as zero and a long stall is cut, so one slow frame cannot set off a
    // long run of fixed steps. Only realtime takes the delta uncut.
    float dt = std::min(std::max(unscaledDelta, 0.0f), kMaximumDeltaTime);
    ++Time::frameCount;
    l.unscaledTime += dt;
    l.realtime += unscaledDelta;
    float scaled = dt * Time::timeScale;
    l.time += scaled;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime = float(l.unscaledTime);
    Time::realtimeSinceStartup = float(l.realtime);
    Time::time = float(l.time);

    // Cleared before the swap: a post after it wakes the loop again. The
    // batch runs outside the lock: a thread that posts never waits for this
    // work, and work posted by it runs next frame.
    l.woken.store(false);
    {
        std::lock_guard lock(l.postMutex);
        // running was emptied after the last batch, so the swap leaves posted empty and both
        // vectors keep their capacity.
        l.running.swap(l.posted);
    }
    // Posted work counts as activity: SecondsUntilNextFrame keeps the full rate for kBusyLinger
    // after it.
    if (!l.running.empty()) l.busyAt = l.realtime;
    for (auto& fn : l.running) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Posted work threw: ") + e.what());
        } catch (...) {
            Log::Exception("Posted work threw an unknown exception");
        }
    }
    l.running.clear();

    world.RunStarts();
    // Replies that arrived since the last frame, and the routines that
    // waited for them, before anything of this frame reads them.
    for (auto fn : l.preUpdate) fn();
    Routines::ResumeCompleted();

    // Fixed steps on scaled time; a small tolerance keeps 0.02-second
    // deltas from losing a step to rounding.
    l.accumulator += scaled;
    float fixed = Time::fixedDeltaTime;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for the next frame. A
    // step of zero or less runs none.
    while (fixed > 0 && l.accumulator >= fixed - 1e-7) {
        l.accumulator -= fixed;
        l.fixedTime += fixed;
        Time::fixedTime = float(l.fixedTime);
        Time::deltaTime = fixed;
        Time::inFixedTimeStep = true;
        world.RunFixedUpdate();
        ++Routines::fixedStepCount;
        Routines::ResumeFixedStep();
        Time::inFixedTimeStep = false;
    }
    // The tolerance can take a step slightly early and leave a tiny negative rest, which is
    // dropped.
    if (l.accumulator < 0) l.accumulator = 0;
    // The fixed steps overwrote deltaTime, so Update gets the frame's own value back.
    Time::deltaTime = scaled;

    world.RunUpdate();
    Routines::ResumeAfterUpdate();
    for (auto fn : l.afterUpdate) fn();
    world.RunLateUpdate();
    Routines::ResumeEndOfFrame();
    for (auto fn : l.endOfFrame) fn();

    world.RunDestroys();
    Routines::Sweep();
    world.SetInFrame(false);
    // Scene loading waits until the callbacks, destroys and routine sweep of this frame are over.
    SceneManager::ProcessPendingLoad();
    for (auto fn : l.frameEnd) fn();
}

void Engine::RunFrames(int frames, float delta) {
    for (int i = 0; i < frames; ++i) Frame(delta);
}

void Engine::RunSeconds(float seconds, float delta) {
    // The slack avoids an extra frame: fifty float deltas of 0.02 add up to just under 1. The
    // delta must be above zero, or the clock never gets there.
    double end = L().unscaledTime + seconds - 1e-6;
    while (L().unscaledTime < end) Frame(delta);
}

// The condition is tested before each frame and once more after the last, so a maxFrames of 0 only
// tests it.
bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, float delta) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame(delta);
    }
    return done();
}

void Engine::RunRealtime(FrameHost& host) {
    using clock = std::chrono::steady_clock;
    Loop& l = L();
    {
        std::lock_guard lock(l.hostMutex);
        l.host = &host;
    }
    // A sleep never outlasts this: a lost wake-up costs a second at most.
    constexpr double kLongestSleep = 1.0;
    auto last = clock::now();
    bool first = true;
    while (!Application::quitRequested) {
        host.PumpEvents();
        if (Application::quitRequested) break;
        auto now = clock::now();
        double since = std::chrono::duration<double>(now - last).count();
        if (!first) {
            // Both limits count from the start of the last frame. With an interval of 16.7 ms and
            // 5 ms already gone, the wait is 11.7 ms.
            double due = std::max(SecondsUntilNextFrame(), host.FrameInterval());
            double wait = due - since;
            if (wait > 0.0005) {
                host.WaitEvents(std::min(wait, kLongestSleep));
                // Starting over pumps the events that ended the sleep and works out the due time
                // again, as they may have asked for an earlier frame.
                continue;
            }
        }
        first = false;
        last = now;
        host.BeforeFrame();
        Frame(float(since));
        if (!host.AfterFrame()) break;
    }
    // Taken under the lock, so no Wake from another thread is using the host once this returns.
    std::lock_guard lock(l.hostMutex);
    l.host = nullptr;
}

void Engine::Wake() {
    Loop& l = L();
    // One wake-up per frame is enough: later ones find the flag set.
    if (l.woken.exchange(true)) return;
    std::lock_guard lock(l.hostMutex);
    if (l.host) l.host->Wake();
}

void Engine::RequestFrames(float seconds) {
    Loop& l = L();
    // A longer request already made is kept. The minimum puts the deadline just past realtime, so
    // asking for 0 seconds still brings one frame.
    l.activeUntil = std::max(l.activeUntil, l.realtime + std::max(double(seconds), 1e-6));
}

bool Engine::AddFrameDemand(FrameDemand demand) {
    if (demand && std::find(L().demands.begin(), L().demands.end(), demand) == L().demands.end())
        L().demands.push_back(demand);
    return true;
}

void Engine::RemoveFrameDemand(FrameDemand demand) { std::erase(L().demands, demand); }

void Engine::SetIdleFrameRate(float perSecond) { L().idleRate = std::max(0.0f, perSecond); }

float Engine::idleFrameRate() { return L().idleRate; }

// Seconds from the start of the last frame to the next one needed: 0 for at once, kNever when
// nothing is due and no idle rate is set.
double Engine::SecondsUntilNextFrame() {
    Loop& l = L();
    auto demand = [&]() -> double {
        if (l.woken.load() || l.activeUntil > l.realtime) return 0;
        {
            std::lock_guard lock(l.postMutex);
            if (!l.posted.empty()) return 0;
        }
        double next = Routines::SecondsUntilResume();
        if (next <= 0) return 0;
        float destroyAt = detail::World::Get().NextTimedDestroy();
        // The destroy time is in game time: 1 second away at a timeScale of 0.5 is 2 real seconds.
        // With time stopped it never comes due.
        if (std::isfinite(destroyAt) && Time::timeScale > 0)
            next = std::min(next, std::max(0.0, double(destroyAt - Time::time) / double(Time::timeScale)));
        for (FrameDemand d : l.demands) next = std::min(next, std::max(0.0, d()));
        // Game time advances at most kMaximumDeltaTime per frame: a longer
        // sleep would put every game-time deadline behind.
        return std::isfinite(next) ? std::min(next, double(kMaximumDeltaTime) * 0.95) : kNever;
    };
    double next = demand();
    if (next <= 0) l.busyAt = l.realtime;
    // Stays at full rate for a while after the last need, so short gaps between activity do not
    // drop it to the idle rate.
    if (l.realtime - l.busyAt < kBusyLinger) return 0;
    // An idle rate of 10 caps the sleep at 0.1 seconds; 0 lifts the cap.
    if (l.idleRate > 0) next = std::min(next, 1.0 / double(l.idleRate));
    return next;
}

void Engine::Post(std::function<void()> fn) {
    {
        std::lock_guard lock(L().postMutex);
        L().posted.push_back(std::move(fn));
    }
    // Woken after the push and with the lock released, so the loop finds the work and can take the
    // lock.
    Wake();
}

void Engine::SetFocus(bool focused) {
    // Set before the broadcast, so handlers that read isFocused see the new value.
    Application::isFocused = focused;
    detail::World::Get().BroadcastFocus(focused);
}

void Engine::SetPause(bool paused) { detail::World::Get().BroadcastPause(paused); }

// Empties the world and restarts the clocks, but keeps the registered systems, hooks, demands and
// idle rate.
void Engine::Reset() {
    auto& world = detail::World::Get();
    world.SetInFrame(false);
    world.Clear();
    Routines::Clear();
    Loop& l = L();
    l.time = l.unscaledTime = l.realtime = l.fixedTime = l.accumulator = 0;
    {
        std::lock_guard lock(l.postMutex);
        l.posted.clear();
    }
    l.woken.store(false);
    // These deadlines must go back with the clock: a busyAt of 100 left over would hold the full
    // rate until realtime passed 100 again.
    l.activeUntil = -1;
    l.busyAt = -1e9;
    Time::Reset();
    for (auto fn : l.resetHooks) fn();
    // A thread that a hook has just stopped may have posted meanwhile.
    std::lock_guard lock(l.postMutex);
    l.posted.clear();
}

}  // namespace engine

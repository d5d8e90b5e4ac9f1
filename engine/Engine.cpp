#include "engine/Engine.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/detail/World.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {

namespace {
struct Loop {
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0, accumulator = 0;
    std::vector<void (*)()> preUpdate, afterUpdate, endOfFrame, resetHooks;
    std::mutex postMutex;
    std::vector<std::function<void()>> posted, running;
};
Loop& L() {
    static Loop* l = new Loop();
    return *l;
}
}  // namespace

bool Engine::AddSystem(SystemPhase phase, void (*fn)()) {
    switch (phase) {
        case SystemPhase::PreUpdate: L().preUpdate.push_back(fn); break;
        case SystemPhase::AfterUpdate: L().afterUpdate.push_back(fn); break;
        case SystemPhase::EndOfFrame: L().endOfFrame.push_back(fn); break;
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

    // Taken as one batch and run outside the lock: a thread that posts
    // never waits for this work, and work posted by it runs next frame.
    {
        std::lock_guard lock(l.postMutex);
        l.running.swap(l.posted);
    }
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
    if (l.accumulator < 0) l.accumulator = 0;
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
    SceneManager::ProcessPendingLoad();
    PlayerPrefs::CommitFrame();
}

void Engine::RunFrames(int frames, float delta) {
    for (int i = 0; i < frames; ++i) Frame(delta);
}

void Engine::RunSeconds(float seconds, float delta) {
    double end = L().unscaledTime + seconds - 1e-6;
    while (L().unscaledTime < end) Frame(delta);
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, float delta) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame(delta);
    }
    return done();
}

void Engine::RunRealtime(const std::function<bool()>& between, float targetFps) {
    using clock = std::chrono::steady_clock;
    auto frameLength = std::chrono::duration<double>(1.0 / std::max(1.0f, targetFps));
    auto last = clock::now();
    while (!Application::quitRequested) {
        auto start = clock::now();
        float dt = std::chrono::duration<float>(start - last).count();
        last = start;
        Frame(dt);
        if (between && !between()) break;
        auto spent = clock::now() - start;
        if (spent < frameLength) std::this_thread::sleep_for(frameLength - spent);
    }
}

void Engine::Post(std::function<void()> fn) {
    std::lock_guard lock(L().postMutex);
    L().posted.push_back(std::move(fn));
}

void Engine::SetFocus(bool focused) {
    Application::isFocused = focused;
    detail::World::Get().BroadcastFocus(focused);
}

void Engine::SetPause(bool paused) { detail::World::Get().BroadcastPause(paused); }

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
    Time::Reset();
    for (auto fn : l.resetHooks) fn();
}

}  // namespace engine

// The frame loop. One frame: work posted from other threads, Start of new
// components, the pre-Update systems (finished HTTP transfers) and the
// routines whose awaited results completed, fixed steps (FixedUpdate at
// 0.02 s with an accumulator, then fixed-step routines), Update, routines,
// systems (tweens), LateUpdate, end-of-frame routines, the deferred
// destroys, a requested scene load, and the preference commit.
// The real-time loop feeds measured deltas; tests feed fixed ones.
#pragma once
#include <functional>

namespace engine {

enum class SystemPhase { PreUpdate, AfterUpdate, EndOfFrame };

class Engine {
public:
    // Longest frame the game time advances by (like the engine's maximum delta).
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // One frame after `unscaledDelta` seconds of real time.
    static void Frame(float unscaledDelta);
    // Test loop: `frames` frames of `delta` seconds each.
    static void RunFrames(int frames, float delta = 1.0f / 60.0f);
    // Runs frames until `seconds` of unscaled time have passed.
    static void RunSeconds(float seconds, float delta = 1.0f / 60.0f);
    // Runs frames until `done` is true or `maxFrames` ran; true if done.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames, float delta = 1.0f / 60.0f);

    // Real-time loop: measures deltas with a monotonic clock and calls
    // `between` after each frame (events, drawing); stops when it returns
    // false or the application asked to quit.
    static void RunRealtime(const std::function<bool()>& between, float targetFps = 60.0f);

    // Registered once at start-up (static registration is fine).
    static bool AddSystem(SystemPhase phase, void (*fn)());
    // How a subsystem forgets its process-wide state (caches, queues,
    // handler tables); Reset runs every hook after the scene and the
    // routines are gone, in no fixed order. Static registration is fine.
    static bool AddResetHook(void (*fn)());

    // Thread-safe: runs `fn` on the main thread at the start of the next
    // frame, in posting order across threads. The one way other threads
    // hand work to the main thread (the main-thread dispatcher, host and
    // SDK stand-in callbacks use it); an exception from `fn` is logged.
    static void Post(std::function<void()> fn);

    static void SetFocus(bool focused);
    static void SetPause(bool paused);

    // Destroys every object, clears routines and time, then runs the reset
    // hooks (tests, shutdown).
    static void Reset();
};

}  // namespace engine

// The frame loop. One frame: work posted from other threads, Start of new
// components, the pre-Update systems (finished HTTP transfers) and the
// routines whose awaited results completed, fixed steps (FixedUpdate at
// 0.02 s with an accumulator, then fixed-step routines), Update, routines,
// systems (tweens), LateUpdate, end-of-frame routines, the deferred
// destroys, a requested scene load, and the frame-end systems (the
// preference commit).
// The real-time loop feeds measured deltas; tests feed fixed ones.
//
// The real-time loop runs a frame only when something needs one and sleeps
// in between: at the display rate while input, posted work, tweens,
// routines about to resume or a subsystem's demand (an HTTP transfer in
// flight) want frames, and for a short while after; at the slow idle rate
// otherwise, so components' Update (drifting decorations, polled flags)
// still runs; and at once when another thread calls Wake() or Post().
#pragma once
#include <functional>
#include <limits>

namespace engine {

// Where a subsystem's per-frame work runs: PreUpdate before the Update
// (finished transfers), AfterUpdate after it (tweens, canvases),
// EndOfFrame after the end-of-frame routines and before the deferred
// destroys (input), FrameEnd last, after the destroys and a scene load,
// so it sees everything the frame wrote (the preference commit).
enum class SystemPhase { PreUpdate, AfterUpdate, EndOfFrame, FrameEnd };

// What the real-time loop drives: a window's events and drawing.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    // Hands the waiting input and window events to the engine (as posts).
    virtual void PumpEvents() = 0;
    // Just before a frame runs (timing).
    virtual void BeforeFrame() {}
    // After each frame: draws and shows what changed. False ends the loop.
    virtual bool AfterFrame() = 0;
    // Blocks until an event arrives, Wake() is called or `seconds` pass.
    virtual void WaitEvents(double seconds) = 0;
    // Any thread: makes the running (or the next) WaitEvents return now.
    virtual void Wake() = 0;
    // Seconds between frames at the full rate (the display's refresh).
    virtual double FrameInterval() const = 0;
};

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

    // Real-time loop: pumps the host's events, runs a frame when one is due
    // (SecondsUntilNextFrame, paced to the host's frame interval) with the
    // measured delta, then the host's AfterFrame; between frames it sleeps
    // in the host's WaitEvents. Stops when AfterFrame returns false or the
    // application asked to quit.
    static void RunRealtime(FrameHost& host);

    // Registered once at start-up (static registration is fine); the
    // systems of one phase run in registration order.
    static bool AddSystem(SystemPhase phase, void (*fn)());
    // How a subsystem forgets its process-wide state (caches, queues,
    // handler tables); Reset runs every hook after the scene and the
    // routines are gone, in no fixed order. Static registration is fine.
    static bool AddResetHook(void (*fn)());

    // Thread-safe: runs `fn` on the main thread at the start of the next
    // frame, in posting order across threads. The one way other threads
    // hand work to the main thread (the main-thread dispatcher, host and
    // SDK stand-in callbacks use it); an exception from `fn` is logged.
    // Wakes the real-time loop.
    static void Post(std::function<void()> fn);

    // --- Idle and wake-up ---
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // Thread-safe: the real-time loop runs a frame as soon as the pacing
    // allows (Post calls it; so may anything that completed work for the
    // main thread without posting).
    static void Wake();
    // Main thread: frames at the display rate for `seconds` more (0: at
    // least the next frame), e.g. while a pointer drags.
    static void RequestFrames(float seconds = 0);
    // A subsystem's frame demand, asked on the main thread after each
    // frame: real seconds until it next needs a frame (0: it needs frames
    // at the display rate now, e.g. while an HTTP transfer is in flight;
    // kNever: none). Static registration is fine:
    //   static const bool kFrames = engine::Engine::AddFrameDemand(
    //       [] { return Http::InFlight() > 0 ? 0.0 : engine::Engine::kNever; });
    using FrameDemand = double (*)();
    static bool AddFrameDemand(FrameDemand demand);
    static void RemoveFrameDemand(FrameDemand demand);
    // Frames per second while nothing needs frames (default 10; 0: none,
    // the loop sleeps until woken or a deadline).
    static void SetIdleFrameRate(float perSecond);
    static float idleFrameRate();
    // Real seconds after the start of the last frame until the next frame
    // is needed: 0 for the display rate, kNever when nothing at all waits.
    static double SecondsUntilNextFrame();
    // Seconds at the display rate after the last demand, so work that
    // polls flags in Update finishes at full speed.
    static constexpr double kBusyLinger = 0.25;

    static void SetFocus(bool focused);
    static void SetPause(bool paused);

    // Destroys every object, clears routines and time, then runs the reset
    // hooks (tests, shutdown).
    static void Reset();
};

}  // namespace engine

// Moves work from other threads onto the main thread. Enqueue() may be
// called from any thread (it never touches the scene): the work goes into
// the engine's one cross-thread queue (engine::Engine::Post) and runs at the
// start of the next frame, in enqueue order across all threads, as a routine
// on the dispatcher component. The queue is only locked to add and to take
// the whole batch, never while the work runs, so a thread that enqueues
// never waits behind a slow action; work enqueued by running work runs in
// the frame after.
//
//   VeskGames::Thread::KivoMainThreadDispatcher::Enqueue([ref] { if (ref) ref->OnAdClosed(); });
//
// Call Enqueue directly, not through Instance(): Instance() is main-thread
// only. Capture scene objects as engine::Ref and check them when the action runs.
#pragma once
#include <functional>

#include "engine/Routine.h"
#include "game/frame/SingletonComponent.h"

namespace VeskGames::Thread {

class KivoMainThreadDispatcher : public VeskGames::Singleton::SingletonComponent<KivoMainThreadDispatcher> {
public:
    // Starts `routine` on the dispatcher at the next frame.
    static void Enqueue(engine::Routine routine);
    // Runs `action` at the next frame (through ActionWrapper).
    static void Enqueue(std::function<void()> action);

    // Calls the action at once, then ends one frame later.
    static engine::Routine ActionWrapper(std::function<void()> a);
};

}  // namespace VeskGames::Thread

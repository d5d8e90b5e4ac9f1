// Moves work from other threads onto the main thread. Enqueue() may be
// called from any thread (it never touches the scene): the work waits in one
// locked queue and runs at the next frame, in enqueue order, as a routine on
// the dispatcher component.
//
//   VeskGames::Thread::KivoMainThreadDispatcher::Enqueue([ref] { if (ref) ref->OnAdClosed(); });
//
// Call Enqueue directly, not through Instance(): Instance() is main-thread
// only. Capture scene objects as engine::Ref and check them when the action runs.
#pragma once
#include <functional>
#include <mutex>
#include <queue>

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

    void Update() override;

private:
    struct ExecutionQueue {
        // Recursive: an action run by the drain (which holds the lock) may enqueue.
        std::recursive_mutex lock;
        std::queue<std::function<void()>> actions;
    };
    static ExecutionQueue& _executionQueue();
};

}  // namespace VeskGames::Thread

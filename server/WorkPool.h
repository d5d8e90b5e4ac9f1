#pragma once
// The threads that run what may block (store transactions, file reads),
// so the network threads never wait on them. The queue is bounded: work
// offered to a full queue is refused at once, and the caller answers busy.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace morvelith::server {

class WorkPool {
public:
    WorkPool(int threads, size_t maxQueued);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Runs `work` on a pool thread; false (and `work` dropped) when the
    // queue is full or the pool stopped.
    bool Submit(std::function<void()> work);
    // Waits for the work that started; work still queued never runs and is
    // dropped, with what it holds.
    void Stop();

private:
    void Loop();

    const size_t maxQueued_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace morvelith::server

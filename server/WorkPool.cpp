/*
 * A fixed set of threads takes work from one bounded queue, oldest first, and runs it with the
 * mutex released.
 */
#include "server/WorkPool.h"

namespace morvelith::server {

WorkPool::WorkPool(int threads, size_t maxQueued) : maxQueued_(maxQueued) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

WorkPool::~WorkPool() { Stop(); }

bool WorkPool::Submit(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || queue_.size() >= maxQueued_) return false;
        queue_.push_back(std::move(work));
    }
    ready_.notify_one();
    return true;
}

void WorkPool::Stop() {
    // Outlives the lock below, so the dropped work is destroyed without the mutex held, after the
    // threads have been joined.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && threads_.empty()) return;
        stopping_ = true;
        dropped.swap(queue_);
    }
    ready_.notify_all();
    for (auto& t : threads_) t.join();
    threads_.clear();
}

void WorkPool::Loop() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        // The work must not throw: an exception leaving a thread's function ends the process.
        work();
    }
}

}  // namespace morvelith::server

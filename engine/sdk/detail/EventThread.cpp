/*
 * Runs delayed jobs one at a time on a worker thread that Schedule starts on demand. One mutex
 * guards the queue, the clock mode and the flags; wake_ rouses the worker when any of them
 * changes, and idle_ tells Step and WaitIdle that it has run out of due work.
 */
#include "engine/sdk/detail/EventThread.h"

#include <pthread.h>

#include <exception>
#include <string>

#include "engine/Log.h"

namespace engine::sdk::detail {

// Destroying a joinable std::thread would terminate the process, so the join must come first.
EventThread::~EventThread() { Stop(); }

double EventThread::WallNow() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - epoch_).count();
}

void EventThread::Schedule(double delayMs, Job job) {
    std::lock_guard lock(mutex_);
    // A negative delay counts as zero. The sequence number in the key keeps jobs with equal due
    // times in scheduling order.
    const double due = (stepped_ ? stepNow_ : WallNow()) + (delayMs > 0 ? delayMs : 0);
    jobs_.emplace(std::make_pair(due, nextSeq_++), std::move(job));
    if (!thread_.joinable()) {
        stopping_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

// Queued jobs keep their due times and are now compared with the new clock. The wake-up matters
// because a stepped wait has no timeout.
void EventThread::SetStepped(bool stepped, double nowMs) {
    std::lock_guard lock(mutex_);
    stepped_ = stepped;
    stepNow_ = nowMs;
    wake_.notify_one();
}

bool EventThread::stepped() {
    std::lock_guard lock(mutex_);
    return stepped_;
}

// The caller must hold mutex_. running_ is checked first because a job in progress has already
// left the queue.
bool EventThread::IdleLocked(bool dueOnly) const {
    if (running_) return false;
    if (jobs_.empty()) return true;
    if (!dueOnly) return false;
    return jobs_.begin()->first.first > (stepped_ ? stepNow_ : WallNow());
}

bool EventThread::Step(double nowMs, int timeoutMs) {
    std::unique_lock lock(mutex_);
    if (!stepped_) return true;
    // The stepped clock never moves back here. Calling Step from a job would wait out the timeout,
    // as running_ stays true.
    if (nowMs > stepNow_) stepNow_ = nowMs;
    // The usual frame has nothing due: no wake-up, no wait.
    if (IdleLocked(true)) return true;
    wake_.notify_one();
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return IdleLocked(true); });
}

bool EventThread::WaitIdle(int timeoutMs) {
    std::unique_lock lock(mutex_);
    const bool dueOnly = stepped_;
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return IdleLocked(dueOnly); });
}

void EventThread::Stop() {
    std::thread t;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        // The handle is moved out so the join happens without the lock, which Run needs in order
        // to finish. It also leaves thread_ empty, so a later Schedule can start a new thread.
        t = std::move(thread_);
        wake_.notify_one();
    }
    if (t.joinable()) t.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
    idle_.notify_all();
}

void EventThread::Run() {
    pthread_setname_np(pthread_self(), "MaxSdk events");
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (jobs_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        const double due = jobs_.begin()->first.first;
        const double now = stepped_ ? stepNow_ : WallNow();
        if (due > now) {
            idle_.notify_all();
            if (stepped_)
                wake_.wait(lock);
            else
                wake_.wait_for(lock, std::chrono::duration<double, std::milli>(due - now));
            continue;
        }
        // Taken off the queue and marked running before the unlock, so waiters never see a false
        // idle. The job runs unlocked because it may call Schedule, which takes the same
        // non-recursive mutex.
        Job job = std::move(jobs_.begin()->second);
        jobs_.erase(jobs_.begin());
        running_ = true;
        lock.unlock();
        // An exception leaving the thread function would terminate the process.
        try {
            job();
        } catch (const std::exception& e) {
            Log::Exception(std::string("MaxSdk: an event handler threw: ") + e.what());
        } catch (...) {
            Log::Exception("MaxSdk: an event handler threw an unknown exception");
        }
        job = nullptr;  // captured state goes here, outside the lock
        lock.lock();
        running_ = false;
    }
    idle_.notify_all();
}

}  // namespace engine::sdk::detail

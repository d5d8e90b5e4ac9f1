// The ad SDK stand-in's event thread: jobs that run at a time on the SDK's
// clock, in time order (then in the order they were scheduled). It sleeps
// while nothing is due. On the wall clock it runs jobs when they fall due;
// on the stepped clock only when the main thread steps the clock to a
// frame's time, and the step waits until every job due by then has run.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace engine::sdk::detail {

class EventThread {
public:
    using Job = std::function<void()>;

    ~EventThread();

    // Runs `job` on the thread `delayMs` from now on the clock in use (wall:
    // milliseconds since this object was made). Starts the thread if needed.
    void Schedule(double delayMs, Job job);

    // The stepped clock instead of the wall clock, starting at `nowMs`.
    void SetStepped(bool stepped, double nowMs = 0);
    bool stepped();
    // Stepped clock: moves it to `nowMs` and returns once every job due by
    // then has run; false after `timeoutMs`.
    bool Step(double nowMs, int timeoutMs);
    // Every job scheduled so far has run (stepped: every one due now).
    bool WaitIdle(int timeoutMs);

    // Joins the thread; pending jobs are dropped. Not from a job.
    void Stop();

private:
    void Run();
    bool IdleLocked(bool dueOnly) const;
    double WallNow() const;

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::multimap<std::pair<double, uint64_t>, Job> jobs_;
    uint64_t nextSeq_ = 0;
    bool running_ = false;  // a job is running now
    bool stopping_ = false;
    bool stepped_ = false;
    double stepNow_ = 0;
    std::thread thread_;
    const std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
};

}  // namespace engine::sdk::detail

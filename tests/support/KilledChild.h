// Crash tests: a forked child that reports its progress through a pipe and
// is killed with SIGKILL at a moment the test picks, so nothing after that
// moment (no Close, no destructors, no buffered write) reaches its files.
#pragma once
#include <sys/types.h>

#include <functional>

namespace testsupport {

class KilledChild {
public:
    // Forks; the child runs `body(reportFd)`, then waits to be killed. A body
    // whose locals must outlive the report (a held lock) calls
    // WaitToBeKilled itself.
    explicit KilledChild(const std::function<void(int reportFd)>& body);
    ~KilledChild();  // a child still running is killed and reaped
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Blocks for the child's next report; false when it ended without one.
    bool Next(int& value);
    // Kills and reaps the child; returns the largest of `atLeast` and the
    // reports it sent that were not read yet.
    int Kill(int atLeast = 0);
    // After Kill: whether SIGKILL ended it (not an exit of its own), and
    // the exit code otherwise.
    bool killedBySignal() const { return killed_; }
    int exitCode() const { return exitCode_; }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool killed_ = false;
    int exitCode_ = -1;
};

// In the child: sends one report (exits when the test is gone).
void Report(int reportFd, int value);
[[noreturn]] void WaitToBeKilled();

}  // namespace testsupport

/*
 * Forks a child whose int reports reach the parent through a pipe: Report writes them, Next reads
 * them one by one, and Kill ends the child before draining the rest.
 */
#include "tests/support/KilledChild.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace testsupport {

KilledChild::KilledChild(const std::function<void(int reportFd)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid == 0) {
        close(fds[0]);
        body(fds[1]);
        // Never returns, so the child cannot run on into the test that forked it.
        WaitToBeKilled();
    }
    // While the parent held this write end, reads after the child's death would block instead of
    // meeting end of file.
    close(fds[1]);
    pid_ = pid;
    fd_ = fds[0];
}

KilledChild::~KilledChild() { Kill(); }

bool KilledChild::Next(int& value) {
    return fd_ >= 0 && read(fd_, &value, sizeof value) == ssize_t(sizeof value);
}

int KilledChild::Kill(int atLeast) {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        killed_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Keeps a second Kill, such as the destructor's, from signalling a reaped pid.
        pid_ = -1;
    }
    // The child is gone, so the reads below end at the last report.
    for (int value = 0; Next(value);) atLeast = std::max(atLeast, value);
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return atLeast;
}

void Report(int reportFd, int value) {
    if (write(reportFd, &value, sizeof value) != ssize_t(sizeof value)) _exit(3);
}

void WaitToBeKilled() {
    for (;;) pause();
}

}  // namespace testsupport

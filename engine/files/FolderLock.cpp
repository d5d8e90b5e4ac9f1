/*
 * Claims a folder by locking a small file in it without waiting, and keeps the open descriptor in
 * fd_ for as long as the claim lasts. Acquire writes the process id only after winning the lock,
 * so a loser can read who holds it.
 */
#include "engine/files/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/Text.h"

namespace engine {

bool FolderLock::Acquire(const std::string& folder, std::string& error) {
    // A lock already held is given up first, even if the new attempt then fails.
    Release();
    const std::string path = Concat(folder, "/", kFileName);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Concat("cannot open the lock file ", path, ": ", std::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            char buf[32] = {};
            // Reads one byte less than the buffer holds, so strtol finds a terminating zero.
            const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            const long pid = n > 0 ? std::strtol(buf, nullptr, 10) : 0;
            error = pid > 0 ? Concat("the data folder ", folder, " is in use by another game process (", pid, ")")
                            : Concat("the data folder ", folder, " is in use by another game process");
        } else {
            error = Concat("cannot lock ", path, ": ", std::strerror(err));
        }
        ::close(fd);
        return false;
    }
    // Who holds it, for the message the next process prints.
    const std::string pid = Concat(long(::getpid()), "\n");
    // A failure here is ignored: the lock is already held, and only the loser's message needs the
    // id.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    fd_ = fd;
    return true;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // drops the lock
    fd_ = -1;
}

}  // namespace engine

// Keeps a data folder to one process: an exclusive lock (flock) on a lock
// file inside it, held for as long as the FolderLock lives. The kernel drops
// the lock when the process ends, however it ends, so a crash never leaves
// the folder locked. Child programs the game starts do not inherit it.
#pragma once
#include <string>

namespace engine {

class FolderLock {
public:
    static constexpr const char* kFileName = "instance.lock";

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { Release(); }

    // Takes the folder (which must exist). False when another process holds
    // it or the lock file cannot be made; `error` then says which, naming
    // the folder (and the holder's process id when it is known).
    bool Acquire(const std::string& folder, std::string& error);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine

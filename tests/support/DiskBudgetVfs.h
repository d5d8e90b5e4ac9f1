// A disk that fills up, for SQLite: a VFS wrapping the default one that
// refuses (SQLITE_FULL, as a full disk does) any write that would grow the
// files past a byte budget. Shrinking or deleting a file gives its bytes
// back. While it lives it is SQLite's default VFS, so code under test opens
// its files through it unchanged. Sizes count only what is written through
// it after it was installed (the WAL index file, mapped memory, is not
// counted).
#pragma once
#include <sqlite3.h>

#include <cstdint>

namespace testsupport {

class DiskBudgetVfs {
public:
    explicit DiskBudgetVfs(int64_t freeBytes);
    ~DiskBudgetVfs();
    DiskBudgetVfs(const DiskBudgetVfs&) = delete;
    DiskBudgetVfs& operator=(const DiskBudgetVfs&) = delete;

    // Room left for files to grow.
    void SetFree(int64_t bytes) { free_ = bytes; }
    int64_t free() const { return free_; }
    int refusedWrites() const { return refused_; }

private:
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int Delete(sqlite3_vfs*, const char* name, int syncDir);
    static int Write(sqlite3_file*, const void* data, int amount, sqlite3_int64 offset);
    static int Truncate(sqlite3_file*, sqlite3_int64 size);
    static int Close(sqlite3_file*);

    static DiskBudgetVfs* active_;
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    sqlite3_io_methods methods_{};
    bool methodsReady_ = false;
    int64_t free_ = 0;
    int refused_ = 0;
};

}  // namespace testsupport

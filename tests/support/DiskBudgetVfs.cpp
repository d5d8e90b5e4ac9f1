/*
 * Puts a byte count between SQLite and the default VFS's files. The constructor registers a copy
 * of that VFS with its own open and delete. Open places a small header before the real file, and
 * its method table routes later calls back through this code. Write charges growth to the budget,
 * while Truncate and Delete credit it after the real call succeeds. File methods receive no VFS
 * pointer, so they reach the budget through a static pointer that allows one instance at a time.
 */
#include "tests/support/DiskBudgetVfs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cassert>

namespace testsupport {

DiskBudgetVfs* DiskBudgetVfs::active_ = nullptr;

namespace {

// Our header, then the real VFS's file in the same block.
struct File {
    // Must stay the first member: SQLite holds a pointer to this base, and the casts to File rely
    // on both sharing one address.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// The rest of the methods hand the call to the real file.
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

}  // namespace

DiskBudgetVfs::DiskBudgetVfs(int64_t freeBytes) : free_(freeBytes) {
    assert(!active_ && "one disk at a time");
    // Looked up before registering, since afterwards a null name would find this wrapper.
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "disk-budget";
    // SQLite allocates this many bytes per file handle, so it must cover the header and the real
    // VFS's own file structure.
    vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.pNext = nullptr;
    vfs_.xOpen = &DiskBudgetVfs::Open;
    vfs_.xDelete = &DiskBudgetVfs::Delete;
    active_ = this;
    sqlite3_vfs_register(&vfs_, 1);
}

DiskBudgetVfs::~DiskBudgetVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);  // the default again
    active_ = nullptr;
}

int DiskBudgetVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<DiskBudgetVfs*>(vfs->pAppData);
    auto* f = reinterpret_cast<File*>(file);
    // One File past the header is the first byte of the space reserved for the real file.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    // SQLite calls xClose only when pMethods is set, so it stays null until the real open has set
    // its own.
    f->base.pMethods = nullptr;
    int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
    // Tests the methods and not rc, because a failed open that set them still needs its xClose,
    // which then has to pass through the wrapper.
    if (!f->real->pMethods) return rc;
    if (!self->methodsReady_) {
        // The calls that change a file's size keep the count; the rest pass.
        self->methods_ = sqlite3_io_methods{
            std::min(f->real->pMethods->iVersion, 3), &DiskBudgetVfs::Close, Read, &DiskBudgetVfs::Write,
            &DiskBudgetVfs::Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
            DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};
        self->methodsReady_ = true;
    }
    f->base.pMethods = &self->methods_;
    return rc;
}

int DiskBudgetVfs::Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    auto* self = static_cast<DiskBudgetVfs*>(vfs->pAppData);
    struct stat st {};
    // The size has to be read before the delete, as it can't be afterwards.
    const bool had = ::stat(name, &st) == 0;
    int rc = self->real_->xDelete(self->real_, name, syncDir);
    if (rc == SQLITE_OK && had) self->free_ += st.st_size;
    return rc;
}

int DiskBudgetVfs::Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = Real(file);
    sqlite3_int64 size = 0;
    if (int rc = real->pMethods->xFileSize(real, &size); rc != SQLITE_OK) return rc;
    // Only bytes past the current end count: with a 4096-byte file, 100 bytes at offset 4000 end
    // at 4100 and cost 4. An overwrite inside the file costs 0, so it passes even with no room
    // left.
    const int64_t growth = offset + amount > size ? offset + amount - size : 0;
    // Growth equal to the room left still fits. A refused write stores nothing, not even the part
    // that would fit.
    if (growth > active_->free_) {
        ++active_->refused_;
        return SQLITE_FULL;
    }
    int rc = real->pMethods->xWrite(real, data, amount, offset);
    if (rc == SQLITE_OK) active_->free_ -= growth;
    return rc;
}

int DiskBudgetVfs::Truncate(sqlite3_file* file, sqlite3_int64 newSize) {
    sqlite3_file* real = Real(file);
    sqlite3_int64 size = 0;
    if (int rc = real->pMethods->xFileSize(real, &size); rc != SQLITE_OK) return rc;
    int rc = real->pMethods->xTruncate(real, newSize);
    // Cutting 12288 bytes to 4096 gives back 8192.
    if (rc == SQLITE_OK && newSize < size) active_->free_ += size - newSize;
    return rc;
}

int DiskBudgetVfs::Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    return real->pMethods->xClose(real);
}

}  // namespace testsupport

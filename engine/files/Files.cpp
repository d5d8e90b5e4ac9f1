/*
 * Keeps data files whole by the order of its Linux system calls: new content goes to a temporary
 * file that is flushed before a rename puts it in place, and lines go to the end of a file opened
 * for appending. Fail turns an error number into one logged error and a false result, which a
 * public call can return directly. WriteFully and SyncFolder serve both writers, and CutPartLine
 * repairs the tail before AppendLine adds to it. No state or descriptor is kept between calls.
 */
#include "engine/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"
#include "engine/Text.h"

namespace engine {
namespace {

// Takes the error number as an argument instead of reading errno, because a close or unlink on the
// way here may have overwritten it.
bool Fail(std::string_view what, const std::string& path, int err) {
    Log::Error(Concat("Files: ", what, " ", path, ": ", std::strerror(err)));
    return false;
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so a path without a folder part still
// names one to open.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// write may accept fewer bytes than asked, so this advances until nothing is left; a signal that
// came before any byte was written (EINTR) is retried. On false, errno still holds the reason.
bool WriteFully(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Makes a rename or a new name in the folder survive a power cut. The data
// is already in place when this fails, so it only warns.
void SyncFolder(const std::string& path) {
    const std::string folder = FolderOf(path);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems cannot sync a folder (EINVAL); nothing to do there.
    if (::fsync(fd) != 0 && errno != EINVAL)
        Log::Warning(Concat("Files: cannot flush the folder ", folder, ": ", std::strerror(errno)));
    ::close(fd);
}

// Cuts the file back to its last newline: what follows is a line a kill
// interrupted, and the next line must not be glued to it.
bool CutPartLine(int fd, off_t size, const std::string& path) {
    // Searches backwards one block at a time; keep stays 0 when there is no newline, which empties
    // the file. For "one\n" plus 10000 more bytes the reads start at 5908, 1812 and 0, the newline
    // is found at offset 3 and the file is cut to 4 bytes.
    char buf[4096];
    off_t end = size;
    off_t keep = 0;
    while (end > 0) {
        const off_t start = end > off_t(sizeof buf) ? end - off_t(sizeof buf) : 0;
        ssize_t n = ::pread(fd, buf, size_t(end - start), start);
        if (n != end - start) return Fail("cannot read", path, n < 0 ? errno : EIO);
        const void* nl = memrchr(buf, '\n', size_t(n));
        if (nl) {
            keep = start + (static_cast<const char*>(nl) - buf) + 1;
            break;
        }
        end = start;
    }
    if (::ftruncate(fd, keep) != 0) return Fail("cannot cut the part line of", path, errno);
    Log::Warning(Concat("Files: ", path, ": dropped ", size - keep, " bytes of a line cut short"));
    return true;
}

}  // namespace

bool Files::WriteAtomic(const std::string& path, std::string_view bytes) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return Fail("cannot create", tmp, errno);
    // The flush must come before the rename: otherwise a power cut could leave the final name on
    // content that never reached the disk.
    bool ok = WriteFully(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return Fail("cannot write", tmp, err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return Fail("cannot replace", path, err);
    }
    SyncFolder(path);
    return true;
}

bool Files::AppendLine(const std::string& path, std::string_view line, bool sync) {
    assert(line.find('\n') == std::string_view::npos && "one line at a time");
    // Opened for reading too, since the last byte is checked below, and with O_APPEND, so the
    // write lands at the end even after CutPartLine has shortened the file.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Fail("cannot open", path, errno);
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    int err = errno;
    if (ok && st.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) != 1) {
            ok = false;
            err = errno ? errno : EIO;
        } else if (last != '\n' && !CutPartLine(fd, st.st_size, path)) {
            ::close(fd);
            return false;
        }
    }
    if (ok) {
        // One call, so the line and its newline land together.
        char newline = '\n';
        iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {&newline, 1}};
        size_t left = line.size() + 1;
        ssize_t n = ::writev(fd, parts, 2);
        if (n < 0) {
            ok = false;
            err = errno;
        } else if (size_t(n) < left) {
            // A short write (rare: a signal or a full disk): finish the rest.
            std::string rest = std::string(line) + '\n';
            // For the line "abc" with n = 2, what is still sent is "c\n".
            ok = WriteFully(fd, rest.data() + n, rest.size() - size_t(n));
            err = errno;
        }
    }
    if (ok && sync && ::fdatasync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) return Fail("cannot append to", path, err);
    if (sync && st.st_size == 0) SyncFolder(path);  // the file may be new
    return true;
}

FileRead Files::ReadAll(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        Fail("cannot open", path, errno);
        return FileRead::Failed;
    }
    struct stat st {};
    // The size only saves reallocations; the loop reads until read returns 0, so a failed fstat
    // does not change the result.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(size_t(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            out.clear();
            Fail("cannot read", path, err);
            return FileRead::Failed;
        }
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return FileRead::Ok;
}

FileRead Files::ReadLines(const std::string& path, std::vector<std::string>& out) {
    out.clear();
    std::string text;
    FileRead r = ReadAll(path, text);
    if (r != FileRead::Ok) return r;
    size_t start = 0;
    // "a\n\nb" gives "a" and an empty line; "b" has no newline to end it and is dropped.
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        out.emplace_back(text, start, nl - start);
    return FileRead::Ok;
}

// Follows symbolic links, and any stat failure counts as not there, not just a missing file.
bool Files::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool Files::Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    return Fail("cannot delete", path, errno);
}

std::string Files::SetAside(const std::string& path, std::string_view suffix) {
    constexpr int kMaxCopies = 1000;
    // Tries the bare suffix first, then .1 up to .999; a taken name moves on to the next.
    for (int i = 0; i < kMaxCopies; ++i) {
        std::string name = Concat(path, suffix);
        if (i > 0) name = Concat(name, ".", i);
        // RENAME_NOREPLACE makes the check and the rename one step, so a copy that appears in
        // between is not overwritten.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
            SyncFolder(name);
            return name;
        }
        if (errno == EEXIST) continue;
        // File systems without the no-replace rename: check, then rename.
        if (errno == EINVAL || errno == ENOSYS) {
            if (Exists(name)) continue;
            if (::rename(path.c_str(), name.c_str()) == 0) {
                SyncFolder(name);
                return name;
            }
        }
        Fail("cannot set aside", path, errno);
        return "";
    }
    Log::Error(Concat("Files: cannot set aside ", path, ": ", kMaxCopies, " copies are already there"));
    return "";
}

}  // namespace engine

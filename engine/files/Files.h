// Files the game keeps in its persistent data folder: whole-file replacement
// that a kill or a power cut cannot tear, line appends, reads. Every failure
// is logged with the path and the reason and returned; nothing throws.
// One writer per file at a time (the data folder belongs to one process, see
// FolderLock).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FileRead {
    Ok,
    Missing,  // no such file (not logged: callers decide what absence means)
    Failed,   // exists but cannot be read (logged)
};

class Files {
public:
    // Replaces `path` with `bytes`: writes "<path>.tmp" in the same folder,
    // flushes it to disk, renames it over `path` and flushes the folder, so
    // whenever the process dies the file is the old one or the new one, whole.
    static bool WriteAtomic(const std::string& path, std::string_view bytes);

    // Appends `line` and a newline in one write. Once it returns true a
    // killed process keeps the line; `sync` also flushes it to disk (power
    // loss). A part line that a kill left at the end is cut off first, so
    // the new line starts on its own. `line` holds no newline.
    static bool AppendLine(const std::string& path, std::string_view line, bool sync = false);

    static FileRead ReadAll(const std::string& path, std::string& out);
    // The complete lines, without their newlines; a last line without one
    // (cut by a kill) is left out.
    static FileRead ReadLines(const std::string& path, std::vector<std::string>& out);

    static bool Exists(const std::string& path);
    // True when the file is gone afterwards (also when it never existed).
    static bool Delete(const std::string& path);

    // Moves an unusable file out of the way without losing it: renames it to
    // the first free name of "<path><suffix>", "<path><suffix>.1", ... and
    // returns that name; "" (logged) when it cannot. Never replaces a file.
    static std::string SetAside(const std::string& path, std::string_view suffix = ".bad");
};

}  // namespace engine

// Engine log: levels, stderr and a log file, a subscription point that
// sees every line (from any thread) and a master switch. The log file is
// bounded: past its size limit it becomes "<path>.1" (replacing the older
// copy) and a new one starts.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

const char* LogTypeName(LogType type);

class Log {
public:
    using Listener = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});
    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Exception(std::string_view message, std::string_view stackTrace = {}) {
        Write(LogType::Exception, message, stackTrace);
    }

    // Returns an id for RemoveListener. Listeners run on the writing thread.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Echo to stderr (on by default; tests may quiet it).
    static void SetEcho(bool echo);
    static constexpr long kDefaultMaxFileBytes = 1 << 20;
    // Opens (appending) the log file; empty path closes it. A line that
    // would take the file past `maxBytes` goes to a new file, the old one
    // kept as "<path>.1".
    static void SetFile(const std::string& path, long maxBytes = kDefaultMaxFileBytes);
};

// Current call stack as text, for exception lines.
std::string CaptureStackTrace(int skip = 1);

}  // namespace engine


/*
 * While logging is on, sends each line to stderr, to an optional size-limited file and to the
 * subscribed listeners, all through one shared state. Write tests the switch first, does its
 * output and copies the listener list under the mutex, then calls the listeners after releasing
 * it. A byte count kept beside the file handle decides when the file is rotated.
 */
#include "engine/Log.h"

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    std::FILE* file = nullptr;
    std::string filePath;
    long fileBytes = 0;  // size of the file as written so far
    long maxFileBytes = Log::kDefaultMaxFileBytes;
    // Atomic because the switches are set without the mutex, and this one is also read before
    // Write takes it.
    std::atomic<bool> enabled{true};
    std::atomic<bool> echo{true};
};

LogState& State() {
    static LogState* state = new LogState();  // outlives static destructors that log
    return *state;
}

// Under the lock. The old copy is replaced by the full file; if the rename
// fails the file starts over rather than grow without end.
void RotateFile(LogState& s) {
    std::fclose(s.file);
    const std::string old = s.filePath + ".1";
    // The file is closed first so that buffered text goes into the old copy. After a successful
    // rename "a" creates a fresh file; after a failed one "w" empties the file still in place, so
    // a count of zero fits both cases.
    const bool kept = std::rename(s.filePath.c_str(), old.c_str()) == 0;
    s.file = std::fopen(s.filePath.c_str(), kept ? "a" : "w");
    s.fileBytes = 0;
}

void OpenFile(LogState& s) {
    s.file = std::fopen(s.filePath.c_str(), "a");
    // Text left from earlier runs counts towards the limit. The seek is needed because the
    // position right after opening for append need not be the end.
    s.fileBytes = s.file && std::fseek(s.file, 0, SEEK_END) == 0 ? std::ftell(s.file) : 0;
    if (s.fileBytes < 0) s.fileBytes = 0;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log: return "Log";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    LogState& s = State();
    if (!s.enabled.load(std::memory_order_relaxed)) return;
    // Copied because a string_view need not end in a null character, which %s needs, and listeners
    // take std::string.
    std::string text(message);
    std::string trace(stackTrace);
    // Errors carry where they came from, as the engine's own log does.
    if (trace.empty() && (type == LogType::Error || type == LogType::Exception)) trace = CaptureStackTrace(2);
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        const char* prefix = type == LogType::Log ? "" : type == LogType::Warning ? "[warning] "
                             : type == LogType::Error ? "[error] " : "[exception] ";
        if (s.echo) std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
        // Must match what is written below, newlines included. A warning "back" counts 10 + 4 + 1
        // = 15 bytes.
        const long size = long(std::strlen(prefix) + text.size() + 1 + (trace.empty() ? 0 : trace.size() + 1));
        // A line that exactly reaches the limit still fits. An empty file is not rotated, so a
        // line longer than the limit is written whole.
        if (s.file && s.fileBytes > 0 && s.fileBytes + size > s.maxFileBytes) RotateFile(s);
        if (s.file) {
            std::fprintf(s.file, "%s%s\n", prefix, text.c_str());
            if (!trace.empty()) std::fprintf(s.file, "%s\n", trace.c_str());
            std::fflush(s.file);
            s.fileBytes += size;
        }
        listeners.reserve(s.listeners.size());
        // Working from copies means that a listener removed meanwhile by another thread can still
        // get this line.
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
    }
    // Called outside the lock so a listener may log or unsubscribe.
    for (auto& l : listeners) l(text, trace, type);
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not handed out again after a removal.
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }
void Log::SetEcho(bool echo) { State().echo = echo; }

void Log::SetFile(const std::string& path, long maxBytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.filePath = path;
    s.maxFileBytes = maxBytes;
    s.fileBytes = 0;
    if (!path.empty()) OpenFile(s);
}

// Frame 0 is this function, so a skip of 1 starts at its caller, and Write passes 2 to leave
// itself out too. The limit of 32 frames includes the skipped ones. If the names can't be had, the
// result is empty.
std::string CaptureStackTrace(int skip) {
    void* frames[32];
    int n = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, n);
    std::string out;
    for (int i = skip; i < n && names; ++i) {
        out += names[i];
        out += '\n';
    }
    // The names share one allocated block, so a single free releases them all.
    std::free(names);
    return out;
}

}  // namespace engine

#include "server/ServerLog.h"

#include <cstdio>
#include <mutex>

namespace morvelith::server {
namespace {

std::mutex logMutex;
void (*logWriter)(std::string_view) = nullptr;

}  // namespace

void LogLine(std::string_view line) {
    std::string text(line);
    text.push_back('\n');
    std::lock_guard lock(logMutex);
    if (logWriter) logWriter(text);
    else std::fwrite(text.data(), 1, text.size(), stderr);
}

void SetLogWriter(void (*writer)(std::string_view line)) {
    std::lock_guard lock(logMutex);
    logWriter = writer;
}

void Say(std::string_view note) { LogLine("morvelith-server: " + std::string(note)); }

std::string Printable(std::string_view s, size_t max) {
    std::string out;
    for (char c : s.substr(0, max)) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    if (s.size() > max) out += "...";
    return out;
}

}  // namespace morvelith::server

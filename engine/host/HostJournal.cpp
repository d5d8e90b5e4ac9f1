#include "engine/host/HostJournal.h"

#include <cstdio>
#include <mutex>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine::host {

namespace {
struct State {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string path;
    long long seq = 0;
};
State& S() {
    static State* s = new State();
    return *s;
}
}  // namespace

bool HostJournal::Open(const std::string& path) {
    std::lock_guard lock(S().mutex);
    if (S().file) std::fclose(S().file);
    S().file = std::fopen(path.c_str(), "w");
    S().seq = 0;
    S().path = S().file ? path : std::string();
    if (!S().file) {
        Log::Error("Host journal cannot be written: " + path);
        return false;
    }
    return true;
}

void HostJournal::Close() {
    std::lock_guard lock(S().mutex);
    if (S().file) std::fclose(S().file);
    S().file = nullptr;
    S().path.clear();
}

bool HostJournal::IsOpen() {
    std::lock_guard lock(S().mutex);
    return S().file != nullptr;
}

std::string HostJournal::Path() {
    std::lock_guard lock(S().mutex);
    return S().path;
}

void HostJournal::Write(const nlohmann::ordered_json& entry) {
    std::lock_guard lock(S().mutex);
    if (!S().file) return;
    nlohmann::ordered_json line;
    line["seq"] = ++S().seq;
    line["ms"] = WallClock::NowMilliseconds();
    line["frame"] = Time::frameCount;
    for (auto it = entry.begin(); it != entry.end(); ++it) line[it.key()] = it.value();
    // Host answers come from a profile: bad UTF-8 is replaced, not thrown.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), S().file);
    std::fflush(S().file);
}

}  // namespace engine::host

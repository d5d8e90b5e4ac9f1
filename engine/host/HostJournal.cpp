/*
 * Appends entries as JSON lines to a single file whose handle, path and counter sit behind one
 * mutex, so sequence numbers follow line order even with several writing threads. A PreUpdate
 * system publishes the frame number for writers off the main thread.
 */
#include "engine/host/HostJournal.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "engine/Engine.h"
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
// Never deleted, so code that still writes during static destruction finds a valid mutex and
// state.
State& S() {
    static State* s = new State();
    return *s;
}

// Other threads read the frame number from here, not from Time, which the
// main thread writes meanwhile. Static initialisation runs on the main thread.
const std::thread::id kMainThread = std::this_thread::get_id();
std::atomic<int> publishedFrame{0};
void PublishFrame() { publishedFrame.store(Time::frameCount, std::memory_order_relaxed); }
const bool kPublish = Engine::AddSystem(SystemPhase::PreUpdate, &PublishFrame);
}  // namespace

bool HostJournal::Open(const std::string& path) {
    std::lock_guard lock(S().mutex);
    // Opening again replaces the current journal, and the old file is closed even if the new one
    // then fails to open.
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
    // Returning before the counter moves means that dropped entries leave no gap in seq.
    if (!S().file) return;
    nlohmann::ordered_json line;
    line["seq"] = ++S().seq;
    line["ms"] = WallClock::NowMilliseconds();
    line["frame"] = std::this_thread::get_id() == kMainThread ? Time::frameCount
                                                              : publishedFrame.load(std::memory_order_relaxed);
    // Copied after the three fields above, so an entry with a key of the same name would replace
    // that value.
    for (auto it = entry.begin(); it != entry.end(); ++it) line[it.key()] = it.value();
    // Host answers come from a profile: bad UTF-8 is replaced, not thrown.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), S().file);
    // Flushing each line lets a reader see it while the journal is open and keeps it if the
    // process crashes later.
    std::fflush(S().file);
}

}  // namespace engine::host

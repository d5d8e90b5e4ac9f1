/*
 * Drives the static Log through its public calls and checks what a listener and the log file
 * receive. One test collects lines from the main thread and four workers; the other flips the
 * master switch and reads the file back. Log's state is process-wide, so both tests remove their
 * listener, and the second also turns logging back on and closes its file.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/Application.h"

using engine::Log;
using engine::LogType;

namespace {

struct Seen {
    std::string text, trace;
    LogType type;
};

TEST(LogTest, ListenersSeeEveryLineWithTypeAndTraceFromAnyThread) {
    std::mutex m;
    std::vector<Seen> seen;
    int id = Log::AddListener([&](const std::string& t, const std::string& trace, LogType type) {
        // Listeners run on the writing thread, so the four workers can push at the same time.
        std::lock_guard lock(m);
        seen.push_back({t, trace, type});
    });
    Log::Info("plain");
    Log::Warning("careful");
    Log::Exception("thrown", "at Foo()\nat Bar()");
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([i] {
            for (int k = 0; k < 50; ++k) Log::Error("worker " + std::to_string(i));
        });
    for (auto& t : threads) t.join();
    Log::RemoveListener(id);
    Log::Info("after removal");
    // Four workers write 50 lines each; 204 would mean the line after removal was still delivered.
    ASSERT_EQ(seen.size(), 3u + 200u);
    EXPECT_EQ(seen[0].type, LogType::Log);
    EXPECT_EQ(seen[1].type, LogType::Warning);
    EXPECT_EQ(seen[2].trace, "at Foo()\nat Bar()");
    EXPECT_EQ(seen[2].type, LogType::Exception);
    EXPECT_EQ(seen[3].type, LogType::Error);
    EXPECT_FALSE(seen[3].trace.empty()) << "errors carry a stack trace";
}

TEST(LogTest, FileAndSwitch) {
    std::string path = engine::Application::persistentDataPath + "/log-test.txt";
    Log::SetFile(path);
    Log::Info("to the file");
    Log::SetEnabled(false);
    int calls = 0;
    int id = Log::AddListener([&](auto&, auto&, LogType) { ++calls; });
    Log::Error("silenced");
    Log::SetEnabled(true);
    Log::Warning("back");
    Log::RemoveListener(id);
    Log::SetFile("");
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("to the file"), std::string::npos);
    EXPECT_EQ(ss.str().find("silenced"), std::string::npos);
    EXPECT_NE(ss.str().find("[warning] back"), std::string::npos);
    // Just the warning counts, so the switch silences listeners as well as the file.
    EXPECT_EQ(calls, 1);
}

}  // namespace

/*
 * Exercises Log with concurrent writers, the master switch and file rotation, reading results back
 * from a listener's vector and from disk. Log's state is process-wide, so the tests undo their
 * listener, switch and file settings before checking. The rotation test writes 200 lines under a
 * small limit, closes the file, then joins the older copy and the current file and compares them
 * with the tail of what was written.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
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
    ASSERT_EQ(seen.size(), 3u + 200u);
    // The first three lines are written before a worker starts, so their positions are fixed;
    // index 3 belongs to whichever worker got in first.
    EXPECT_EQ(seen[0].type, LogType::Log);
    EXPECT_EQ(seen[1].type, LogType::Warning);
    EXPECT_EQ(seen[2].trace, "at Foo()\nat Bar()");
    EXPECT_EQ(seen[2].type, LogType::Exception);
    EXPECT_EQ(seen[3].type, LogType::Error);
    // The workers pass no trace to Error, so a non-empty one was filled in behind that call.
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
    EXPECT_EQ(calls, 1);
}

std::string ReadText(const std::string& path) {
    // Binary mode keeps byte counts exact for the size checks.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(LogTest, FileIsRotatedAtItsLimitKeepingOneOlderCopy) {
    namespace fs = std::filesystem;
    const std::string dir = engine::Application::persistentDataPath + "/log-rotation";
    // Copies left by an earlier run would upset the two-file count below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = dir + "/log.txt";
    // A file left over from earlier runs, already past the limit: the first
    // line starts a new one.
    std::ofstream(path, std::ios::binary) << std::string(5000, 'o') << "\n";

    constexpr long kLimit = 1000;
    Log::SetFile(path, kLimit);
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i) {
        // Padding cycles through 0 to 39 dots, so the longest line is 48 bytes with its newline,
        // and the 5590 bytes in total force several rotations.
        lines.push_back("line " + std::to_string(i) + std::string(size_t(i % 40), '.'));
        Log::Info(lines.back());
    }
    Log::SetFile("");

    const std::string current = ReadText(path), older = ReadText(path + ".1");
    EXPECT_LE(current.size(), size_t(kLimit));
    EXPECT_LE(older.size(), size_t(kLimit));
    // Rotation waits for a line that does not fit, and lines are at most 48 bytes, so a full older
    // copy is far above 500.
    EXPECT_GT(older.size(), size_t(kLimit) / 2) << "rotated long before the limit";
    EXPECT_FALSE(fs::exists(path + ".2"));
    size_t files = 0;
    for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 2u);
    // The two files hold the newest lines, whole and in order.
    std::string expected;
    for (const std::string& l : lines) expected += l + "\n";
    const std::string both = older + current;
    // Has to stop the test on failure: the unsigned subtraction below would wrap and make substr
    // throw.
    ASSERT_GE(expected.size(), both.size());
    // Matching the tail also shows that the leftover 'o' text has been rotated away.
    EXPECT_EQ(expected.substr(expected.size() - both.size()), both);
    EXPECT_EQ(both.substr(0, 5), "line ") << "a rotation split a line";
    EXPECT_EQ(current.substr(0, 5), "line ") << "a rotation split a line";
}

}  // namespace

/*
 * Exercises Files on a real folder: round trips, failures, set-aside copies, and a child process
 * killed at random moments. The FilesTest fixture gives each test an emptied folder under the
 * persistent data path and collects logged errors, so a test can check that expected failures were
 * reported and that good calls stayed quiet. In the kill test ContentFor and LineFor fix what each
 * numbered step writes. WriteUntilKilled produces it in the child, and the parent computes it
 * again, through GenerationOf for the replaced file, to tell whole data from torn.
 */
#include "engine/files/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "tests/support/KilledChild.h"

namespace {

namespace fs = std::filesystem;
using engine::FileRead;
using engine::Files;

// Reads without Files, so the checks do not lean on the code under test; a missing file gives an
// empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the path, so tests in this fixture do not share a folder; the
        // removal below clears what an aborted run left.
        dir_ = engine::Application::persistentDataPath + "/files-" + info->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Only errors are kept, so the warning logged when a part line is cut does not count.
        listener_ = engine::Log::AddListener([this](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) errors_.push_back(text);
        });
    }
    void TearDown() override {
        // The listener captures this, so it must be gone before the fixture is.
        engine::Log::RemoveListener(listener_);
        fs::remove_all(dir_);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        // directory_iterator promises no order; sorting lets tests compare with a fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string dir_;
    std::vector<std::string> errors_;
    int listener_ = 0;
};

TEST_F(FilesTest, WholeFilesAndLinesRoundTrip) {
    const std::string path = dir_ + "/data.json";
    // The explicit length 13 keeps the zero byte; without it the string would end after "first".
    // The content is far longer than "short", so a replacement that left old bytes behind would
    // show.
    const std::string bytes = std::string("first\0binary\n", 13) + std::string(100000, 'x');
    std::string out = "stale";
    EXPECT_EQ(Files::ReadAll(path, out), FileRead::Missing);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(Files::Exists(path));

    ASSERT_TRUE(Files::WriteAtomic(path, bytes));
    ASSERT_TRUE(Files::WriteAtomic(path, "short"));  // replaces, never appends
    EXPECT_EQ(Files::ReadAll(path, out), FileRead::Ok);
    EXPECT_EQ(out, "short");
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_EQ(Names(), std::vector<std::string>{"data.json"}) << "no temporary file stays behind";

    const std::string lines = dir_ + "/events.jsonl";
    for (const char* l : {"{\"a\":1}", "", "中文 line"}) ASSERT_TRUE(Files::AppendLine(lines, l));
    ASSERT_TRUE(Files::AppendLine(lines, "synced", true));
    std::vector<std::string> got;
    EXPECT_EQ(Files::ReadLines(lines, got), FileRead::Ok);
    EXPECT_EQ(got, (std::vector<std::string>{"{\"a\":1}", "", "中文 line", "synced"}));
    EXPECT_EQ(Slurp(lines), "{\"a\":1}\n\n中文 line\nsynced\n");

    EXPECT_TRUE(Files::Delete(lines));
    EXPECT_TRUE(Files::Delete(lines)) << "deleting what is gone is fine";
    EXPECT_EQ(Files::ReadLines(lines, got), FileRead::Missing);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(FilesTest, APartLineLeftByAKillIsSkippedAndCutBeforeTheNextLine) {
    const std::string path = dir_ + "/events.jsonl";
    // The last case is 10004 bytes long, so the cut has to go back through three reads of 4096
    // bytes or fewer to find the newline.
    struct Case {
        const char* name;
        std::string before;
        std::vector<std::string> readBefore;
        std::string after;  // after appending "next"
    } cases[] = {
        {"part line after whole ones", "one\ntwo\nthr", {"one", "two"}, "one\ntwo\nnext\n"},
        {"only a part line", "par", {}, "next\n"},
        {"part line longer than a read block", "one\n" + std::string(10000, 'p'), {"one"}, "one\nnext\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(path, c.before);
        std::vector<std::string> got;
        EXPECT_EQ(Files::ReadLines(path, got), FileRead::Ok);
        EXPECT_EQ(got, c.readBefore);
        ASSERT_TRUE(Files::AppendLine(path, "next"));
        EXPECT_EQ(Slurp(path), c.after);
    }
}

TEST_F(FilesTest, FailuresAreLoggedWithThePathAndReturned) {
    const std::string missingFolder = dir_ + "/no/such/folder/file.json";
    EXPECT_FALSE(Files::WriteAtomic(missingFolder, "x"));
    EXPECT_FALSE(Files::AppendLine(missingFolder, "x"));
    fs::create_directory(dir_ + "/folder");
    std::string out;
    // Opening a folder for reading works on Linux and the read is what fails, so this reaches the
    // error path inside ReadAll's loop.
    EXPECT_EQ(Files::ReadAll(dir_ + "/folder", out), FileRead::Failed);
    // Here the temporary file is written in full and only the rename fails, so the last check of
    // this test also proves that it was removed.
    EXPECT_FALSE(Files::WriteAtomic(dir_ + "/folder", "x")) << "a folder is not replaced";
    EXPECT_TRUE(fs::is_directory(dir_ + "/folder"));
    EXPECT_FALSE(Files::Delete(dir_ + "/folder"));
    ASSERT_EQ(errors_.size(), 5u);
    for (const std::string& e : errors_) EXPECT_NE(e.find(dir_), std::string::npos) << e;
    EXPECT_NE(errors_[0].find("No such file or directory"), std::string::npos) << errors_[0];
    EXPECT_EQ(Names(), std::vector<std::string>{"folder"}) << "no temporary file stays behind";
}

TEST_F(FilesTest, SetAsideNeverReplacesAnEarlierCopy) {
    const std::string path = dir_ + "/RecordsData.json";
    const std::string first = "{ broken", second = std::string("\xff\xfe binary", 9);
    Put(path, first);
    EXPECT_EQ(Files::SetAside(path), path + ".bad");
    EXPECT_FALSE(Files::Exists(path));
    Put(path, second);
    EXPECT_EQ(Files::SetAside(path), path + ".bad.1");
    Put(path, "third");
    // Each suffix is numbered on its own, so .old is free although .bad and .bad.1 exist.
    EXPECT_EQ(Files::SetAside(path, ".old"), path + ".old");
    EXPECT_EQ(Slurp(path + ".bad"), first);
    EXPECT_EQ(Slurp(path + ".bad.1"), second);
    EXPECT_EQ(Slurp(path + ".old"), "third");
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(Files::SetAside(path), "");  // nothing there
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(path), std::string::npos) << errors_[0];
}

// What generation n of the replaced file holds: sizes vary so that writes
// span several pages and a torn file could not pass for a whole one.
std::string ContentFor(int n) {
    // Generation 1 is its header, 27919 times 'b' and its end mark. With the number at both ends,
    // a file cut short or mixed from two generations does not match.
    std::string s = "generation " + std::to_string(n) + "\n";
    s.append(size_t(20000 + (n * 7919) % 150000), char('a' + n % 26));
    return s + "\nend " + std::to_string(n);
}
// Line n (1-based) of the appended file, long enough to cross a page at times.
std::string LineFor(int n) { return "line " + std::to_string(n) + " " + std::string(size_t((n * 613) % 6000), 'L'); }

// Returns -1 unless the text is, byte for byte, what its own number calls for; 11 is the length of
// "generation ".
int GenerationOf(const std::string& text) {
    if (text.rfind("generation ", 0) != 0) return -1;
    const int n = std::atoi(text.c_str() + 11);
    return text == ContentFor(n) ? n : -1;
}

// The child appends line n, replaces the file with generation n, reports n
// and goes on, continuing from the lines the file already holds.
[[noreturn]] void WriteUntilKilled(const std::string& file, const std::string& lines, int reportFd) {
    // The count of whole lines gives the next number: with 7 lines held the child goes on at 8. A
    // part line is not counted, so its number is written again.
    std::vector<std::string> held;
    // Each kind of failure has its own exit code, which the parent prints when the child was not
    // ended by a signal.
    if (Files::ReadLines(lines, held) == FileRead::Failed) _exit(2);
    for (int n = int(held.size()) + 1;; ++n) {
        if (!Files::AppendLine(lines, LineFor(n))) _exit(3);
        if (!Files::WriteAtomic(file, ContentFor(n))) _exit(4);
        testsupport::Report(reportFd, n);
    }
}

TEST_F(FilesTest, RandomKillsLeaveTheOldOrTheNewFileAndWholeLines) {
    constexpr int kKills = 120;
    const unsigned seed = unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 2000);
    const std::string file = dir_ + "/state.json", lines = dir_ + "/events.jsonl";
    // Generation 0 is in place before the first kill, so a missing file is a failure from the
    // first round on.
    ASSERT_TRUE(Files::WriteAtomic(file, ContentFor(0)));
    int reported = 0, roundsThatAdvanced = 0, partLines = 0;
    for (int round = 0; round < kKills; ++round) {
        testsupport::KilledChild child([&](int reportFd) { WriteUntilKilled(file, lines, reportFd); });
        ASSERT_TRUE(child.started());
        const int before = reported;
        int n = 0;
        // Odd rounds wait for one finished step, so half the kills land
        // among writes however slow the machine is.
        if (round % 2 == 1 && child.Next(n)) reported = n;
        usleep(useconds_t(delayUs(rng)));
        reported = child.Kill(reported);
        ASSERT_TRUE(child.killedBySignal()) << "child exited with " << child.exitCode() << " in round " << round;
        if (reported > before) ++roundsThatAdvanced;

        const int generation = GenerationOf(Slurp(file));
        // A torn file gives -1 and fails here too. The generation may be ahead of the reported
        // one, when the kill fell between the rename and the report.
        ASSERT_GE(generation, reported) << "torn or lost file in round " << round;
        std::vector<std::string> got;
        ASSERT_NE(Files::ReadLines(lines, got), FileRead::Failed);
        const int whole = int(got.size());
        for (int i = 0; i < whole; ++i) ASSERT_EQ(got[size_t(i)], LineFor(i + 1)) << "round " << round;
        // Line n is appended before generation n is written.
        ASSERT_GE(whole, generation) << "round " << round;
        const std::string raw = Slurp(lines);
        // What follows the last newline, or the whole file when there is none: "a\nbc" gives "bc".
        const std::string tail = raw.substr(raw.rfind('\n') == std::string::npos ? 0 : raw.rfind('\n') + 1);
        if (!tail.empty()) {
            ++partLines;
            ASSERT_EQ(LineFor(whole + 1).rfind(tail, 0), 0u) << "the part line is not a start of the next line";
        }
    }
    // Half of 120 is 60, the number of odd rounds, which wait for a step before the kill.
    EXPECT_GE(roundsThatAdvanced, kKills / 2);
    std::cout << "[   INFO   ] " << kKills << " kills, " << roundsThatAdvanced << " advanced, " << partLines
              << " part lines, last generation " << reported << "\n";
}

}  // namespace

// The data folder as game processes share it: one at a time, and progress
// that cannot be saved is never reported as a clean run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/files/FolderLock.h"
#include "tests/support/GameProcess.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testsupport::ProcessResult;
using testsupport::RunGame;

// Gives a path that does not exist yet; the game under test has to create the folder itself.
std::string FreshFolder(const char* name) {
    const fs::path dir = fs::path(engine::Application::persistentDataPath) / name;
    fs::remove_all(dir);
    return dir.string();
}

// Runs a real second process against a folder that a live first process holds, once as a plain
// headless run and once as the bot, then kills the holder and tries again.
TEST(DataFolder, ASecondGameOnTheSameFolderIsRefusedUntilTheFirstEnds) {
    const std::string dir = FreshFolder("app-two-games");
    // The first game plays on for as long as the test needs it.
    std::vector<std::string> args = {MORVELITH_APP, "--headless", "--frames", "100000000", "--data-dir", dir};
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn. The
    // list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Descriptors 1 and 2 go to /dev/null, so the long-running game does not write into the test's
    // own output.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, MORVELITH_APP, &quiet, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    // A failing ASSERT leaves the test at once, and this destructor then still kills and collects
    // the first game. A pid of 0 switches it off; without that check kill(0) would signal the
    // test's whole process group.
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } reaper{first};

    // Wait until it holds the folder.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls by trying to take the lock itself. Only the "in use" error ends the wait, so another
    // kind of failure is not mistaken for the first game holding the folder.
    for (;;) {
        std::string error;
        engine::FolderLock probe;
        if (fs::is_directory(dir) && !probe.Acquire(dir, error) && error.find("in use") != std::string::npos) break;
        // A probe that did get the folder must let go before the sleep, or it would keep the first
        // game out.
        probe.Release();
        // With WNOHANG the result is 0 while the child still runs; its pid would mean that it has
        // already ended.
        ASSERT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first game ended early";
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the first game never took the folder";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    ProcessResult second = RunGame("--headless --frames 2 --data-dir '" + dir + "'");
    EXPECT_NE(second.status, 0) << second.out;
    // The message has to name the holder's pid, which is the one posix_spawn returned.
    EXPECT_NE(second.out.find("morvelith: the data folder " + dir + " is in use by another game process (" +
                              std::to_string(first) + ")"),
              std::string::npos)
        << second.out;
    // The summary line is printed after the frames have run, so its absence shows that the refusal
    // came before play.
    EXPECT_EQ(second.out.find("headless: scene"), std::string::npos) << "the second game ran: " << second.out;
    ProcessResult bot = RunGame("--headless --bot --levels 1 --data-dir '" + dir + "'");
    EXPECT_NE(bot.status, 0) << bot.out;
    EXPECT_NE(bot.out.find("is in use by another game process"), std::string::npos) << bot.out;

    // However the first one ends, the folder is free again.
    kill(first, SIGKILL);
    // SIGKILL gives the game no chance to run Stop, so the lock has to fall with the process.
    // Waiting here makes sure the process is gone before the next run tries the folder.
    waitpid(first, nullptr, 0);
    // The pid is already collected and may be reused by the system, so the reaper must not touch
    // it.
    reaper.pid = 0;
    ProcessResult after = RunGame("--headless --frames 2 --data-dir '" + dir + "'");
    EXPECT_EQ(after.status, 0) << after.out;
}

TEST(DataFolder, ProgressThatCannotBeSavedIsAnErrorOnStderrAndInTheExitStatus) {
    const std::string dir = FreshFolder("app-unsaved");
    // Lets the game create prefs.db and its table, which the DELETE below needs.
    ProcessResult setup = RunGame("--headless --frames 1 --data-dir '" + dir + "'");
    ASSERT_EQ(setup.status, 0) << setup.out;
    ASSERT_TRUE(fs::is_regular_file(dir + "/prefs.db"));

    // An empty store, so every run has new values to save; then another
    // program holds its write lock and every commit fails.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "DELETE FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    // The DELETE above has committed by itself. This opens a transaction that takes the write lock
    // at once and holds it across the runs below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Closing the connection rolls back an open transaction, so an early exit from the test does
    // not leave the store locked.
    struct Closer {
        sqlite3* db;
        ~Closer() { sqlite3_close(db); }
    } closer{other};

    struct Case {
        const char* name;
        std::string args;
        const char* summary;  // the run's own last line on stdout
    } cases[] = {
        {"headless", "--headless --frames 3", "headless: scene Main, 3 frames"},
        {"bot", "--headless --bot --frames 3", "bot: levels won 0"},
    };
    // Both modes must play to their normal summary line and still exit with 1: a failed save does
    // not cut the run short, but it does change the status.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessResult r = RunGame(c.args + " --data-dir '" + dir + "'");
        EXPECT_NE(r.status, 0) << r.out;
        // WEXITSTATUS means something only after a normal exit; -1 stands for a death by signal
        // and cannot match 1.
        EXPECT_EQ(WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1, 1) << r.out;
        EXPECT_NE(r.out.find(c.summary), std::string::npos) << r.out;
        const std::string told = "morvelith: progress could not be saved: PlayerPrefs: cannot save to " + dir +
                                 "/prefs.db: database is locked";
        const size_t first = r.out.find(told);
        EXPECT_NE(first, std::string::npos) << r.out;
        // Searching again from one character past the first hit finds a second copy, if there is
        // one.
        EXPECT_EQ(r.out.find(told, first + 1), std::string::npos) << "told more than once per failure: " << r.out;
        EXPECT_NE(r.out.find("morvelith: some progress of this run could not be saved"), std::string::npos) << r.out;
    }
    // With the lock gone the same folder must give a clean run, which shows that the failure
    // belonged to those runs and is not remembered in the folder.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    ProcessResult clean = RunGame("--headless --frames 3 --data-dir '" + dir + "'");
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_EQ(clean.out.find("could not be saved"), std::string::npos) << clean.out;
}

}  // namespace

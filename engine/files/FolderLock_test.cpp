/*
 * Checks the lock between FolderLock objects in one process, and against a child that is killed
 * while holding it. Both tests start from an emptied folder made by Folder.
 */
#include "engine/files/FolderLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "tests/support/KilledChild.h"

namespace {

namespace fs = std::filesystem;
using engine::FolderLock;

std::string Folder(const char* name) {
    std::string dir = engine::Application::persistentDataPath + "/" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(FolderLockTest, OneHolderAtATimeAndTheLoserIsToldWho) {
    const std::string dir = Folder("lock-one");
    FolderLock first, second;
    std::string error;
    ASSERT_TRUE(first.Acquire(dir, error)) << error;
    EXPECT_TRUE(first.held());
    // flock treats two separate opens of a file as rivals even within one process, so no second
    // process is needed and the id reported is this process's own.
    EXPECT_FALSE(second.Acquire(dir, error));
    EXPECT_FALSE(second.held());
    EXPECT_NE(error.find(dir), std::string::npos) << error;
    EXPECT_NE(error.find("in use by another game process (" + std::to_string(getpid()) + ")"), std::string::npos)
        << error;
    first.Release();
    EXPECT_TRUE(second.Acquire(dir, error)) << error;

    FolderLock nowhere;
    EXPECT_FALSE(nowhere.Acquire(dir + "/missing", error));
    EXPECT_NE(error.find("cannot open the lock file " + dir + "/missing/"), std::string::npos) << error;
}

TEST(FolderLockTest, AKilledHolderLeavesTheFolderFree) {
    const std::string dir = Folder("lock-killed");
    testsupport::KilledChild holder([&](int reportFd) {
        FolderLock lock;
        std::string error;
        // Sent only after the attempt, so once the parent has read 1 the lock is known to be held.
        testsupport::Report(reportFd, lock.Acquire(dir, error) ? 1 : 0);
        testsupport::WaitToBeKilled();
    });
    int held = 0;
    ASSERT_TRUE(holder.Next(held));
    ASSERT_EQ(held, 1);
    FolderLock mine;
    std::string error;
    EXPECT_FALSE(mine.Acquire(dir, error));
    EXPECT_NE(error.find("(" + std::to_string(holder.pid()) + ")"), std::string::npos) << error;
    // The killed child gets no chance to call Release; the kernel closes its descriptor and drops
    // the lock with it.
    holder.Kill();
    EXPECT_TRUE(mine.Acquire(dir, error)) << error;
}

}  // namespace

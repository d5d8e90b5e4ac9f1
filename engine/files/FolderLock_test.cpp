#include "engine/files/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Application.h"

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
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        FolderLock lock;
        std::string error;
        char held = lock.Acquire(dir, error) ? 1 : 0;
        if (write(fds[1], &held, 1) != 1) _exit(3);
        for (;;) pause();
    }
    close(fds[1]);
    char held = 0;
    ASSERT_EQ(read(fds[0], &held, 1), 1);
    close(fds[0]);
    ASSERT_EQ(held, 1);
    FolderLock mine;
    std::string error;
    EXPECT_FALSE(mine.Acquire(dir, error));
    EXPECT_NE(error.find("(" + std::to_string(pid) + ")"), std::string::npos) << error;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(mine.Acquire(dir, error)) << error;
}

}  // namespace

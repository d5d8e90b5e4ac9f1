#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tests/support/DiskBudgetVfs.h"
#include "tests/support/KilledChild.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

std::string MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "morvelith-prefs-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct LogCapture {
    struct Line {
        engine::LogType type;
        std::string text;
    };
    std::vector<Line> lines;
    int id;
    LogCapture()
        : id(engine::Log::AddListener([this](const std::string& text, const std::string&, engine::LogType type) {
              lines.push_back({type, text});
          })) {}
    ~LogCapture() { engine::Log::RemoveListener(id); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.type == engine::LogType::Error) out.push_back(l.text);
        return out;
    }
};

// A second connection to the same file, for holding locks and checking it
// from outside the store.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    ~RawDb() { sqlite3_close(db); }
    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    std::string Text(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out = "<no row>";
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
        if (sqlite3_step(stmt) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    }
};

// What the save listeners were told, in order.
struct SaveTold {
    struct Call {
        bool saved;
        std::string reason;
    };
    std::vector<Call> calls;
    int id;
    SaveTold()
        : id(PlayerPrefs::AddSaveListener(
              [this](bool saved, const std::string& reason) { calls.push_back({saved, reason}); })) {}
    ~SaveTold() { PlayerPrefs::RemoveSaveListener(id); }
};

// Runs work in a forked child, waits until it reports done, then SIGKILLs it
// so nothing after work (no Close, no destructors) reaches the file.
void RunInChildThenKill(const std::function<void()>& work) {
    testsupport::KilledChild child([&](int reportFd) {
        work();
        testsupport::Report(reportFd, 1);
    });
    ASSERT_TRUE(child.started());
    int done = 0;
    ASSERT_TRUE(child.Next(done)) << "child ended before finishing its work";
    child.Kill();
    ASSERT_TRUE(child.killedBySignal());
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        dir_ = MakeTempDir();
        ASSERT_FALSE(dir_.empty());
        path_ = dir_ + "/prefs.db";
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(path_));
    }

    std::string dir_;
    std::string path_;
};

TEST_F(PlayerPrefsTest, ValuesRoundTripExactlyThroughCacheAndFile) {
    const std::vector<int32_t> ints = {0, -1, 42, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()};
    const std::vector<float> floats = {0.1f, 1.0f / 3.0f, -0.0f, -2.5e-38f, 1e-45f /* denormal */,
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    const std::vector<std::string> strings = {"", "中文测试：金币与关卡", "emoji 🎉", std::string("nul\0inside", 10),
                                              std::string(20000, 'x'), "it's \"quoted\"; DROP TABLE prefs;--"};
    auto write = [&] {
        for (size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt("int" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat("浮点" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < strings.size(); ++i) PlayerPrefs::SetString("str'" + std::to_string(i), strings[i]);
    };
    auto check = [&](const char* stage) {
        SCOPED_TRACE(stage);
        for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i), 7), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("浮点" + std::to_string(i), 7.0f)),
                      std::bit_cast<uint32_t>(floats[i]))
                << "float #" << i;
        for (size_t i = 0; i < strings.size(); ++i)
            EXPECT_EQ(PlayerPrefs::GetString("str'" + std::to_string(i), "default"), strings[i]) << "string #" << i;
    };

    ASSERT_TRUE(PlayerPrefs::Open(path_));
    write();
    check("in the cache");
    Reopen();  // Close commits
    check("after reopening");
}

TEST_F(PlayerPrefsTest, AnotherTypeReplacesTheKeyAndMismatchedGetsGiveTheDefault) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("k", 5);
    PlayerPrefs::SetFloat("k", 2.5f);
    PlayerPrefs::SetString("s", "text");
    PlayerPrefs::SetInt("s", 9);
    PlayerPrefs::CommitFrame();
    PlayerPrefs::SetString("f", "was a string");
    PlayerPrefs::SetFloat("f", 0.75f);

    for (const char* stage : {"in the cache", "after reopening"}) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(PlayerPrefs::GetInt("k", -3), -3);
        EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetFloat("k", 0.0f), 2.5f);
        EXPECT_EQ(PlayerPrefs::GetInt("s", 0), 9);
        EXPECT_EQ(PlayerPrefs::GetString("s", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetFloat("s", -1.0f), -1.0f);
        EXPECT_EQ(PlayerPrefs::GetFloat("f", 0.0f), 0.75f);
        EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
        EXPECT_TRUE(PlayerPrefs::HasKey("k"));
        Reopen();
    }
}

TEST_F(PlayerPrefsTest, DeletionsTakeEffectAtOnceAndPersist) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    for (const char* k : {"a", "b", "c", "d"}) PlayerPrefs::SetInt(k, 1);
    PlayerPrefs::CommitFrame();

    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("b");       // written then deleted in one frame
    PlayerPrefs::DeleteKey("c");
    PlayerPrefs::SetString("c", "back");  // deleted then written again
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::CommitFrame();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetString("c"), "back");
    EXPECT_EQ(PlayerPrefs::GetInt("d"), 1);

    // DeleteAll followed by writes in the same frame: only the new writes stay.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("d"));
    PlayerPrefs::SetInt("e", 5);
    PlayerPrefs::CommitFrame();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_FALSE(PlayerPrefs::HasKey("d"));
    EXPECT_EQ(PlayerPrefs::GetInt("e"), 5);
}

TEST_F(PlayerPrefsTest, WorksInMemoryWhenNeverOpenedAndEarlyWritesSurviveOpen) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("old", 1);
    PlayerPrefs::SetInt("overwritten", 1);
    PlayerPrefs::SetInt("deleted", 1);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("old")) << "Close clears the cache";

    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("overwritten", 2);
    PlayerPrefs::SetString("new", "mem");
    PlayerPrefs::DeleteKey("deleted");
    PlayerPrefs::CommitFrame();
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("overwritten"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("new"), "mem");
    PlayerPrefs::DeleteKey("new");
    EXPECT_FALSE(PlayerPrefs::HasKey("new"));
    PlayerPrefs::SetString("new", "mem2");

    // Writes made before Open are newer than the file and are committed over it.
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetInt("old"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("overwritten"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("new"), "mem2");
    EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("old"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("overwritten"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("new"), "mem2");
    EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));
}

TEST_F(PlayerPrefsTest, KilledProcessKeepsCommittedValuesAndLosesTheRest) {
    RunInChildThenKill([&] {
        if (!PlayerPrefs::Open(path_)) _exit(2);
        PlayerPrefs::SetInt("committed", 1);
        PlayerPrefs::SetString("doomed", "x");
        PlayerPrefs::CommitFrame();
        PlayerPrefs::SetInt("saved", 2);
        PlayerPrefs::DeleteKey("doomed");
        PlayerPrefs::Save();
        PlayerPrefs::SetInt("committed", 100);
        PlayerPrefs::SetInt("pending", 3);
        PlayerPrefs::DeleteKey("saved");
    });
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetInt("committed"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("doomed"));
    EXPECT_FALSE(PlayerPrefs::HasKey("pending"));
}

struct UnopenableCase {
    const char* name;
    bool needsNonRoot;  // root ignores file permissions
    // Prepares dir and returns the store path.
    std::function<std::string(const std::string& dir)> make;
    const char* sqliteMessage;
};

// A real store holding coins = 5, so "defaults" below really means the file
// was not read.
std::string MakeStoreWithCoins(const std::string& dir) {
    std::string path = dir + "/prefs.db";
    EXPECT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetString("padding", std::string(9000, 'p'));  // spill past the first pages
    PlayerPrefs::Close();
    return path;
}

// The rows that make the store unopenable by file permissions need a user
// that permissions bind (root ignores them): they form a test of their own
// so that it, and only it, is skipped under root.
void CheckUnopenableStores(const std::string& base, bool permissionRows) {
    std::vector<std::unique_ptr<RawDb>> lockHolders;
    const std::vector<UnopenableCase> cases = {
        {"directory at the path", false,
         [](const std::string& dir) {
             fs::create_directory(dir + "/prefs.db");
             return dir + "/prefs.db";
         },
         "unable to open database file"},
        {"path below a regular file", false,
         [](const std::string& dir) {
             WriteFile(dir + "/file", "x");
             return dir + "/file/prefs.db";
         },
         "unable to open database file"},
        {"read-only folder", true,
         [](const std::string& dir) {
             chmod(dir.c_str(), 0500);
             return dir + "/prefs.db";
         },
         "unable to open database file"},
        {"locked by another process", false,
         [&lockHolders](const std::string& dir) {
             std::string path = MakeStoreWithCoins(dir);
             auto holder = std::make_unique<RawDb>(path);
             // Back to a rollback journal so an exclusive lock shuts readers out.
             EXPECT_TRUE(holder->Exec("PRAGMA journal_mode=DELETE"));
             EXPECT_TRUE(holder->Exec("BEGIN EXCLUSIVE; UPDATE prefs SET type = type"));
             lockHolders.push_back(std::move(holder));
             return path;
         },
         "database is locked"},
    };

    int index = 0;
    for (const UnopenableCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot != permissionRows) continue;
        std::string dir = base + "/case" + std::to_string(index++);
        fs::create_directory(dir);
        std::string path = c.make(dir);
        std::string before = fs::is_regular_file(path) ? ReadFile(path) : "";

        LogCapture log;
        SaveTold told;
        EXPECT_FALSE(PlayerPrefs::Open(path));
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        std::vector<std::string> errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.sqliteMessage), std::string::npos) << errors[0];
        EXPECT_TRUE(PlayerPrefs::IsSaveFailing());
        ASSERT_EQ(told.calls.size(), 1u);
        EXPECT_FALSE(told.calls[0].saved);
        EXPECT_EQ(told.calls[0].reason, errors[0]);

        EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
        EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
        PlayerPrefs::SetInt("coins", 9);
        PlayerPrefs::SetString("name", "玩家");
        PlayerPrefs::CommitFrame();
        PlayerPrefs::Save();
        EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 9);
        EXPECT_EQ(PlayerPrefs::GetString("name"), "玩家");
        PlayerPrefs::Close();
        EXPECT_EQ(log.Errors().size(), 1u) << "memory-only commits are silent";
        EXPECT_EQ(told.calls.size(), 1u);
        EXPECT_FALSE(PlayerPrefs::IsSaveFailing());
        if (!before.empty()) {
            EXPECT_EQ(ReadFile(path), before) << "the unusable file was modified";
        }
        chmod(dir.c_str(), 0700);
    }
}

TEST_F(PlayerPrefsTest, UnopenableStoreLogsAnErrorAndRunsInMemory) { CheckUnopenableStores(dir_, false); }

TEST_F(PlayerPrefsTest, UnwritableStoreLogsAnErrorAndRunsInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    CheckUnopenableStores(dir_, true);
}

// A store that is not (or no longer) a database is kept aside byte for
// byte, and a fresh one saves again from then on.
TEST_F(PlayerPrefsTest, DamagedStoreIsSetAsideAndAFreshOneSavesAgain) {
    const struct {
        const char* name;
        std::function<std::string(const std::string& dir)> make;
        const char* sqliteMessage;
    } cases[] = {
        {"random bytes",
         [](const std::string& dir) {
             std::mt19937 rng(5);
             std::string bytes(3000, '\0');
             for (char& c : bytes) c = char(rng());
             WriteFile(dir + "/prefs.db", bytes);
             return dir + "/prefs.db";
         },
         "file is not a database"},
        {"corrupt database",
         [](const std::string& dir) {
             std::string path = MakeStoreWithCoins(dir);
             std::string bytes = ReadFile(path);
             EXPECT_GT(bytes.size(), 8192u);
             std::fill(bytes.begin() + 4096, bytes.end(), '\xa5');  // every page but the header page
             WriteFile(path, bytes);
             return path;
         },
         "malformed"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = dir_ + "/damaged" + std::to_string(index++);
        fs::create_directory(dir);
        const std::string path = c.make(dir);
        const std::string before = ReadFile(path);
        PlayerPrefs::SetInt("early", 1);  // set before opening: kept

        LogCapture log;
        SaveTold told;
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_TRUE(PlayerPrefs::IsOpen());
        EXPECT_FALSE(PlayerPrefs::IsSaveFailing());
        EXPECT_TRUE(told.calls.empty());
        std::vector<std::string> errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.sqliteMessage), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("kept as " + path + ".bad"), std::string::npos) << errors[0];
        EXPECT_EQ(ReadFile(path + ".bad"), before);

        PlayerPrefs::SetInt("coins", 9);
        PlayerPrefs::CommitFrame();
        EXPECT_FALSE(PlayerPrefs::IsSaveFailing());
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
        EXPECT_EQ(PlayerPrefs::GetInt("early"), 1);
        EXPECT_EQ(log.Errors().size(), 1u) << "the fresh store opens as any other";
        EXPECT_FALSE(fs::exists(path + ".bad.1"));
        PlayerPrefs::Close();
    }
}

// A write-protected store is read (the player's progress shows); saving
// is off, and said so once. Root ignores file permissions, so under root
// the store is opened by a child that is the unprivileged user "nobody".
TEST_F(PlayerPrefsTest, ReadOnlyStoreIsReadAndSavingIsOff) {
    const std::string path = MakeStoreWithCoins(dir_);
    chmod(path.c_str(), 0444);
    chmod(dir_.c_str(), 0755);  // nobody may look in, not write
    const std::string before = ReadFile(path);
    // 0 when all held; otherwise the number of the check that failed.
    auto check = [&]() -> int {
        LogCapture log;
        SaveTold told;
        if (PlayerPrefs::Open(path)) return 1;
        if (PlayerPrefs::GetInt("coins", -1) != 5) return 2;
        if (!PlayerPrefs::IsSaveFailing() || told.calls.size() != 1) return 3;
        const std::string& reason = told.calls[0].reason;
        if (reason.find("read-only") == std::string::npos || reason.find("saving is off") == std::string::npos)
            return 4;
        PlayerPrefs::SetInt("coins", 6);
        PlayerPrefs::CommitFrame();
        if (PlayerPrefs::GetInt("coins") != 6 || log.Errors().size() != 1) return 5;
        PlayerPrefs::Close();
        return 0;
    };
    if (geteuid() != 0) {
        EXPECT_EQ(check(), 0);
    } else {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
            _exit(check());
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed (100: could not become nobody)";
    }
    EXPECT_EQ(ReadFile(path), before);
    chmod(path.c_str(), 0600);
    chmod(dir_.c_str(), 0700);
}

TEST_F(PlayerPrefsTest, FailedCommitIsLoggedOnceKeptAndRetried) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::CommitFrame();

    RawDb other(path_);
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // holds the write lock
    LogCapture log;
    SaveTold told;
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("b", "y");
    for (int frame = 0; frame < 2; ++frame) PlayerPrefs::CommitFrame();
    std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path_), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("database is locked"), std::string::npos) << errors[0];
    EXPECT_EQ(PlayerPrefs::GetString("b"), "y");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::IsSaveFailing());
    ASSERT_EQ(told.calls.size(), 1u);
    EXPECT_FALSE(told.calls[0].saved);
    EXPECT_EQ(told.calls[0].reason, errors[0]);
    ASSERT_TRUE(other.Exec("ROLLBACK"));
    EXPECT_EQ(other.Text("SELECT count(*) FROM prefs WHERE key = 'a'"), "1");

    PlayerPrefs::CommitFrame();
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(PlayerPrefs::IsSaveFailing());
    ASSERT_EQ(told.calls.size(), 2u);
    EXPECT_TRUE(told.calls[1].saved);
    EXPECT_EQ(other.Text("SELECT count(*) FROM prefs WHERE key = 'a'"), "0") << "the wipe was not retried";
    EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'b'"), "y");
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetString("b"), "y");

    // Closing while the file is still locked cannot keep the changes: say so.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    PlayerPrefs::SetInt("late", 1);
    LogCapture closing;
    PlayerPrefs::Close();
    ASSERT_EQ(closing.Errors().size(), 2u);
    EXPECT_NE(closing.Errors()[1].find("unsaved changes"), std::string::npos) << closing.Errors()[1];
    ASSERT_TRUE(other.Exec("ROLLBACK"));
}

// A frame as the game writes them, large enough to take a few pages of the
// log (a long value spills into overflow pages).
void WriteFrame(int frame) {
    PlayerPrefs::SetInt("level", frame);
    PlayerPrefs::SetString("run", std::string(3000, char('a' + frame % 26)));
    PlayerPrefs::CommitFrame();
}

// A disk of limited room under the store; the store is closed before the
// disk goes, whatever the test did.
struct LimitedDisk : testsupport::DiskBudgetVfs {
    using DiskBudgetVfs::DiskBudgetVfs;
    ~LimitedDisk() { PlayerPrefs::Close(); }
};

TEST_F(PlayerPrefsTest, NearlyFullDiskTakesEveryFrameAndTheLogStaysSmall) {
    // Room for the store and a small log; SQLite's own default lets the
    // log grow to 4 MB and stops saving for good once it cannot.
    LimitedDisk disk(160 * 1024);
    SaveTold told;
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    uintmax_t largestLog = 0;
    constexpr int kFrames = 1000;
    for (int frame = 1; frame <= kFrames; ++frame) {
        WriteFrame(frame);
        ASSERT_FALSE(PlayerPrefs::IsSaveFailing()) << "frame " << frame;
        std::error_code ec;
        largestLog = std::max(largestLog, fs::file_size(path_ + "-wal", ec));
    }
    EXPECT_TRUE(told.calls.empty());
    EXPECT_LE(largestLog, 128u * 1024) << "the log grew to " << largestLog << " bytes";
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), kFrames);
}

TEST_F(PlayerPrefsTest, LogThatCannotGrowIsEmptiedAndReused) {
    LimitedDisk disk(64 << 20);
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    for (int frame = 0; frame <= 5; ++frame) WriteFrame(frame);

    // The disk fills up while the log is far from its checkpoint size. The
    // checkpoint that empties it needs room in the file for every page the
    // log holds: the file must have taken its new pages already.
    disk.SetFree(0);
    SaveTold told;
    for (int frame = 6; frame <= 100; ++frame) {
        WriteFrame(frame);
        ASSERT_FALSE(PlayerPrefs::IsSaveFailing()) << "frame " << frame;
    }
    EXPECT_GT(disk.refusedWrites(), 0) << "the disk never got full";
    EXPECT_TRUE(told.calls.empty());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 100);
}

TEST_F(PlayerPrefsTest, FullDiskKeepsPendingValuesUntilThereIsRoomAndSaysSoOncePerStreak) {
    LimitedDisk disk(64 << 20);
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("level", 1);
    PlayerPrefs::CommitFrame();

    disk.SetFree(0);
    LogCapture log;
    SaveTold told;
    const std::string big(200 * 1024, 'b');  // needs new pages whatever the log holds
    PlayerPrefs::SetInt("level", 2);
    PlayerPrefs::SetString("big", big);
    for (int frame = 0; frame < 4; ++frame) {
        PlayerPrefs::SetInt("coins", frame);
        PlayerPrefs::CommitFrame();
    }
    EXPECT_TRUE(PlayerPrefs::IsSaveFailing());
    ASSERT_EQ(told.calls.size(), 1u);
    EXPECT_FALSE(told.calls[0].saved);
    EXPECT_NE(told.calls[0].reason.find(path_), std::string::npos) << told.calls[0].reason;
    EXPECT_NE(told.calls[0].reason.find("full"), std::string::npos) << told.calls[0].reason;
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString("big"), big) << "pending values stay readable";
    {
        RawDb raw(path_);
        EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'level'"), "1");
    }

    disk.SetFree(64 << 20);
    PlayerPrefs::CommitFrame();
    EXPECT_FALSE(PlayerPrefs::IsSaveFailing());
    ASSERT_EQ(told.calls.size(), 2u);
    EXPECT_TRUE(told.calls[1].saved);

    // A second streak is told again. The log kept its room from the last
    // big frame, so it takes a larger one to fail.
    disk.SetFree(0);
    const std::string bigger(400 * 1024, 'c');
    PlayerPrefs::SetString("big", bigger);
    PlayerPrefs::CommitFrame();
    PlayerPrefs::CommitFrame();
    ASSERT_EQ(told.calls.size(), 3u);
    EXPECT_FALSE(told.calls[2].saved);
    disk.SetFree(64 << 20);
    Reopen();  // Close commits what is pending
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("big"), bigger);
}

// The child plays frames as fast as it can: every frame rewrites the same
// keys to values derived from the frame number, commits, then reports the
// frame. Killed at random moments, the file must always hold exactly one
// whole frame that is no older than the last one reported.
constexpr int kBatchKeys = 50;

constexpr int kBulkKeys = 6;

std::string LabelFor(int frame) { return "frame " + std::to_string(frame) + std::string(size_t(frame % 17), '#'); }
// Large enough that one frame spans several pages of the file.
std::string BulkFor(int frame, int i) {
    return std::string(1500, char('a' + (frame + i) % 26)) + std::to_string(frame);
}

[[noreturn]] void PlayFramesUntilKilled(const std::string& path, int reportFd) {
    if (!PlayerPrefs::Open(path)) _exit(2);
    std::vector<std::string> keys;
    for (int i = 0; i < kBatchKeys; ++i) keys.push_back("k" + std::to_string(i));
    for (int frame = PlayerPrefs::GetInt("frame", 0) + 1; frame < 10'000'000; ++frame) {
        PlayerPrefs::SetInt("frame", frame);
        PlayerPrefs::SetFloat("ratio", float(frame) / 8.0f);
        PlayerPrefs::SetString("label", LabelFor(frame));
        for (const std::string& k : keys) PlayerPrefs::SetInt(k, frame);
        for (int i = 0; i < kBulkKeys; ++i) PlayerPrefs::SetString("bulk" + std::to_string(i), BulkFor(frame, i));
        PlayerPrefs::CommitFrame();
        testsupport::Report(reportFd, frame);
    }
    _exit(4);
}

TEST_F(PlayerPrefsTest, RandomKillsNeverLoseACommittedFrameOrTearOne) {
    constexpr int kKills = 300;
    const unsigned seed = unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int reported = 0;
    int roundsThatAdvanced = 0;
    for (int round = 0; round < kKills; ++round) {
        testsupport::KilledChild child([&](int reportFd) { PlayFramesUntilKilled(path_, reportFd); });
        ASSERT_TRUE(child.started());
        const int before = reported;
        int frame = 0;
        // Odd rounds let the child finish one frame first, so however slow the
        // machine, half the kills land among commits; even rounds may also hit
        // opening and recovery.
        if (round % 2 == 1 && child.Next(frame)) reported = frame;
        usleep(useconds_t(delayUs(rng)));
        reported = child.Kill(reported);
        ASSERT_TRUE(child.killedBySignal()) << "child exited with " << child.exitCode() << " in round " << round;
        if (reported > before) ++roundsThatAdvanced;

        {
            RawDb raw(path_);
            ASSERT_EQ(raw.Text("PRAGMA integrity_check"), "ok") << "round " << round;
        }
        ASSERT_TRUE(PlayerPrefs::Open(path_)) << "round " << round;
        int stored = PlayerPrefs::GetInt("frame", 0);
        ASSERT_GE(stored, reported) << "a reported frame was lost in round " << round;
        ASSERT_LE(stored, reported + 1) << "round " << round;
        for (int i = 0; i < kBatchKeys; ++i)
            ASSERT_EQ(PlayerPrefs::GetInt("k" + std::to_string(i), 0), stored) << "torn frame in round " << round;
        if (stored > 0) {
            ASSERT_EQ(PlayerPrefs::GetFloat("ratio"), float(stored) / 8.0f) << "round " << round;
            ASSERT_EQ(PlayerPrefs::GetString("label"), LabelFor(stored)) << "round " << round;
            for (int i = 0; i < kBulkKeys; ++i)
                ASSERT_TRUE(PlayerPrefs::GetString("bulk" + std::to_string(i)) == BulkFor(stored, i))
                    << "torn frame in round " << round << " at bulk" << i;
        }
        PlayerPrefs::Close();
        reported = stored;  // the next child continues from what the file holds
    }
    EXPECT_GE(roundsThatAdvanced, kKills / 2);
    std::cout << "[   INFO   ] " << kKills << " kills, " << roundsThatAdvanced << " advanced, last frame " << reported
              << "\n";
}

}  // namespace

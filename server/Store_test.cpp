/*
 * Runs one suite on both engines, through the Store interface alone. SetUp opens a store for each
 * test and keeps its location, so that a test can open the same data a second time, as after a
 * restart or from another process. The tests cover ids and lookups, saved fields after reopening,
 * rollback after a failure, and writers racing for one player.
 */
#include "server/Store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server/tests/support/ServerProcess.h"
#include "server/tests/support/TestPostgres.h"

namespace morvelith::server {
namespace {

using testing::TempDir;
using testing::TestDatabase;

// The same suite on both engines: what the game service relies on must hold
// for SQLite and for PostgreSQL alike.
class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            MORVELITH_REQUIRE_POSTGRES();
            db_ = std::make_unique<TestDatabase>();
            location_ = db_->Url();
        } else {
            location_ = (dir_.Path() / "store.sqlite").string();
        }
        store_ = Store::Open(location_);
    }
    // A second store on the same data, as a second server process has.
    std::unique_ptr<Store> OpenAgain() const { return Store::Open(location_); }

    // The 5 gold is the base that the rollback and the racing test count from.
    static PlayerRecord Fresh(const std::string& device) {
        PlayerRecord p;
        p.deviceKey = device;
        p.gold = 5;
        p.createdMs = p.updatedMs = 1000;
        return p;
    }
    // For a known device this returns the stored player, and the fresh values are not used.
    PlayerRecord Create(const std::string& device) {
        PlayerRecord p;
        store_->Transact([&](StoreSession& s) { p = s.FindOrCreatePlayer(Fresh(device)); });
        return p;
    }
    // Adds one gold to the device's player, reading it locked first.
    static void AddGold(Store& store, const std::string& device) {
        // Reading and saving share one transaction; split in two, another writer could come
        // between them and its gold would be lost.
        store.Transact([&](StoreSession& s) {
            PlayerRecord p = s.FindOrCreatePlayer(Fresh(device));
            p.gold += 1;
            s.SavePlayer(p);
        });
    }

    // Members are destroyed in reverse order, so the store closes before its database or folder
    // goes.
    TempDir dir_;
    std::unique_ptr<TestDatabase> db_;
    std::string location_;
    std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, PlayersAreFoundByIdAndDeviceWithIdsFromOne) {
    PlayerRecord a = Create("device-a");
    PlayerRecord b = Create("device-b");
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(b.id, 2);
    EXPECT_EQ(Create("device-a").id, 1);
    store_->Transact([&](StoreSession& s) {
        EXPECT_EQ(s.FindPlayerById(2, false)->deviceKey, "device-b");
        EXPECT_EQ(s.FindPlayerByDevice("device-a", true)->id, 1);
        EXPECT_FALSE(s.FindPlayerById(3, true));
        EXPECT_FALSE(s.FindPlayerByDevice("device-c", false));
    });
}

TEST_P(StoreTest, SaveKeepsEveryFieldAcrossReopening) {
    PlayerRecord p = Create("device-a");
    p.country = 7;
    p.gold = 2'000'000'000;
    // The cash and both times do not fit in 32 bits, so a column or binding that narrows them
    // would show.
    p.cash = 99'999'999'999'999;
    p.pendingPass = 33;
    p.passesDrawn = 4;
    p.passesPaid = 3;
    p.giftsPaid = 2;
    p.createdMs = 1'700'000'000'123;
    p.updatedMs = 1'800'000'000'456;
    // The last two bytes are one UTF-8 letter, which checks text beyond ASCII.
    const std::string referrer = "utm_source=google-play&utm_medium=organic&\xC3\xA9";
    store_->Transact([&](StoreSession& s) {
        s.SavePlayer(p);
        EXPECT_FALSE(s.FindInstallReferrer(p.id));
        s.SaveInstallReferrer(p.id, "first", 1);
        s.SaveInstallReferrer(p.id, referrer, 2);  // the later one replaces it
    });
    // Closing the first store means the values below must come from storage, not from its memory.
    store_.reset();
    auto again = OpenAgain();
    again->Transact([&](StoreSession& s) {
        // The defaulted comparison covers every field of the record, and will cover one added
        // later.
        EXPECT_EQ(*s.FindPlayerById(p.id, false), p);
        EXPECT_EQ(s.FindInstallReferrer(p.id), referrer);
    });
}

TEST_P(StoreTest, AFailingTransactionLeavesNothingBehind) {
    PlayerRecord p = Create("device-a");
    // The throw comes after both saves, so a new row and a changed one must both be undone. It is
    // no StoreError, so the work is not run again.
    EXPECT_THROW(store_->Transact([&](StoreSession& s) {
        PlayerRecord q = s.FindOrCreatePlayer(Fresh("device-new"));
        q.gold = 1;
        s.SavePlayer(q);
        p.gold = 999;
        s.SavePlayer(p);
        throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    store_->Transact([&](StoreSession& s) {
        EXPECT_EQ(s.FindPlayerById(p.id, false)->gold, 5);
        EXPECT_FALSE(s.FindPlayerByDevice("device-new", false));
    });
    // A store-level refusal (a CHECK constraint) rolls back as well.
    EXPECT_THROW(store_->Transact([&](StoreSession& s) {
        // The first save is valid and the second breaks the rule on gold. A pendingPass of 0
        // afterwards shows that the valid one was undone too.
        PlayerRecord q = *s.FindPlayerById(p.id, true);
        q.pendingPass = 50;
        s.SavePlayer(q);
        q.gold = -1;
        s.SavePlayer(q);
    }),
                 StoreError);
    store_->Transact([&](StoreSession& s) { EXPECT_EQ(s.FindPlayerById(p.id, false)->pendingPass, 0); });
}

// Racing read-modify-write transactions from threads of two store instances
// (two server processes) lose no update, and racing creators make one row.
TEST_P(StoreTest, ConcurrentWritersOfOnePlayerLoseNothing) {
    auto second = OpenAgain();
    constexpr int kThreads = 8, kEach = 25;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Even threads use the first store and odd ones the second, so writers race both
            // inside a store and between the two.
            Store& store = t % 2 ? *second : *store_;
            // The catch stays inside the thread, because an exception leaving a thread's function
            // ends the whole program.
            for (int i = 0; i < kEach; ++i) try {
                    AddGold(store, "shared-device");
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                    ++failures;
                }
        });
    for (auto& t : threads) t.join();
    ASSERT_EQ(failures, 0);
    store_->Transact([&](StoreSession& s) {
        auto p = s.FindPlayerByDevice("shared-device", false);
        ASSERT_TRUE(p);
        // Whoever wins the creation, the player starts with 5, and 8 threads adding 25 each bring
        // it to 205.
        EXPECT_EQ(p->gold, 5 + kThreads * kEach);
        // One row; its id may skip values a losing creator drew (PostgreSQL).
        for (int64_t id = 1; id <= kThreads; ++id) {
            if (id == p->id) continue;
            EXPECT_FALSE(s.FindPlayerById(id, false)) << id;
        }
    });
}

// The parameter is both the word SetUp compares and the ending of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace morvelith::server

/*
 * Runs one suite against each engine, so a difference in their behaviour shows up as one failing
 * instance, and checks the SQL translation separately as plain strings. The fixture opens a store
 * for the engine its parameter names, and the tests work through Transact, mostly committing in
 * one transaction and checking in a later one. The concurrency tests open a second store on the
 * same location and split their threads between the two, so locking is tried both within one store
 * and across stores.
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
    // The location is kept beside the store because OpenAgain needs it to reach the same data.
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

    // The expectations below count from these 5 gold. The id stays 0, since FindOrCreatePlayer
    // ignores it and returns the row's own.
    static PlayerRecord Fresh(const std::string& device) {
        PlayerRecord p;
        p.deviceKey = device;
        p.gold = 5;
        p.createdMs = p.updatedMs = 1000;
        return p;
    }
    PlayerRecord Create(const std::string& device) {
        PlayerRecord p;
        store_->Transact([&](StoreSession& s) { p = s.FindOrCreatePlayer(Fresh(device)); });
        return p;
    }
    // Adds one gold to the device's player, reading it locked first.
    static void AddGold(Store& store, const std::string& device) {
        // The row stays locked from this read to the commit, so no other writer gets between the
        // read and the save. A lost race may run the lambda again, so it reads the player anew and
        // keeps nothing from an earlier run.
        store.Transact([&](StoreSession& s) {
            PlayerRecord p = s.FindOrCreatePlayer(Fresh(device));
            p.gold += 1;
            s.SavePlayer(p);
        });
    }

    // Members are destroyed in reverse order: the store goes first, then the database or folder
    // its data is in.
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
    // The device is known by now, so this returns row 1 and makes no third one; the lookup of id 3
    // below relies on that.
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
    // Far above 2'147'483'647, so a column or binding of 32 bits could not give it back; the two
    // times below are as well.
    p.cash = 99'999'999'999'999;
    p.pendingPass = 33;
    p.passesDrawn = 4;
    p.passesPaid = 3;
    p.giftsPaid = 2;
    p.createdMs = 1'700'000'000'123;
    p.updatedMs = 1'800'000'000'456;
    // Ends in the two UTF-8 bytes of one accented letter, so text outside ASCII has to survive
    // too.
    const std::string referrer = "utm_source=google-play&utm_medium=organic&\xC3\xA9";
    store_->Transact([&](StoreSession& s) {
        s.SavePlayer(p);
        EXPECT_FALSE(s.FindInstallReferrer(p.id));
        s.SaveInstallReferrer(p.id, "first", 1);
        s.SaveInstallReferrer(p.id, referrer, 2);  // the later one replaces it
    });
    // The first store is closed before the second opens, so the values read below can only come
    // from what was stored.
    store_.reset();
    auto again = OpenAgain();
    again->Transact([&](StoreSession& s) {
        EXPECT_EQ(*s.FindPlayerById(p.id, false), p);
        EXPECT_EQ(s.FindInstallReferrer(p.id), referrer);
    });
}

TEST_P(StoreTest, AFailingTransactionLeavesNothingBehind) {
    PlayerRecord p = Create("device-a");
    // An insert and an update are both pending when the lambda throws, so the rollback has one of
    // each to undo.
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
        // The local p.gold is 999 by now, but the row must still hold the 5 from Fresh.
        EXPECT_EQ(s.FindPlayerById(p.id, false)->gold, 5);
        EXPECT_FALSE(s.FindPlayerByDevice("device-new", false));
    });
    // A store-level refusal (a CHECK constraint) rolls back as well.
    EXPECT_THROW(store_->Transact([&](StoreSession& s) {
        PlayerRecord q = *s.FindPlayerById(p.id, true);
        // This save is acceptable by itself. It must vanish with the refused one after it, which
        // is why pendingPass reads 0 at the end.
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
            // Odd threads use the second store and even ones the first, four on each, so writers
            // compete inside a store as well as between the two.
            Store& store = t % 2 ? *second : *store_;
            for (int i = 0; i < kEach; ++i) try {
                    AddGold(store, "shared-device");
                } catch (const std::exception& e) {
                    // An exception that left the thread's function would end the whole test
                    // program, so it is recorded here and the loop goes on.
                    ADD_FAILURE() << e.what();
                    ++failures;
                }
        });
    for (auto& t : threads) t.join();
    ASSERT_EQ(failures, 0);
    store_->Transact([&](StoreSession& s) {
        auto p = s.FindPlayerByDevice("shared-device", false);
        // Returns from the lambda only, before p is dereferenced without a value.
        ASSERT_TRUE(p);
        // 5 + 8 * 25 = 205. The transaction that creates the row adds its gold as well, so the
        // first one counts like the rest.
        EXPECT_EQ(p->gold, 5 + kThreads * kEach);
        // One row; its id may skip values a losing creator drew (PostgreSQL).
        for (int64_t id = 1; id <= kThreads; ++id) {
            if (id == p->id) continue;
            EXPECT_FALSE(s.FindPlayerById(id, false)) << id;
        }
    });
}

// Tables of a route family, declared as the families declare theirs. The
// count column is added as a later version would add it.
const StoreTables kTestTables{"store_test",
                              {"CREATE TABLE IF NOT EXISTS store_test_notes(id {id}, player_id BIGINT NOT NULL"
                               " REFERENCES players(id), note TEXT, weight DOUBLE PRECISION, UNIQUE(player_id, note))"},
                              {{"store_test_notes", "count", "BIGINT NOT NULL DEFAULT 7"}}};

TEST_P(StoreTest, FamilyTablesTakeBoundValuesAndGiveThemBackTyped) {
    // The player must exist first, because player_id refers to the players table.
    const int64_t player = Create("notes").id;
    const std::string hostile = "it's $1; DROP TABLE players; --";
    store_->Transact([&](StoreSession& s) {
        // Parameters out of order, a text that looks like SQL, a NULL.
        SqlRows ids = s.Query("INSERT INTO store_test_notes(weight, player_id, note) VALUES($3, $1, $2) RETURNING id",
                              {player, hostile, 2.5});
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_GT(ids[0].Int(0), 0);
        // NULL reaches the row in two ways: written in the SQL for the note, and bound as
        // std::monostate for the weight.
        s.Execute("INSERT INTO store_test_notes(player_id, note, weight) VALUES($1, NULL, $2)", {player, std::monostate{}});
    });
    store_->Transact([&](StoreSession& s) {
        // The order by id puts the row with the text first and the row of NULLs second, as the
        // indexes below expect.
        SqlRows rows = s.Query("SELECT note, weight, count FROM store_test_notes WHERE player_id = $1 ORDER BY id",
                               {player});
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].Text(0), hostile);
        EXPECT_DOUBLE_EQ(rows[0].Real(1), 2.5);
        EXPECT_EQ(rows[0].Int(2), 7) << "the added column's default";
        // The number must come back as an integer, not as text or a double that happens to convert
        // to 7.
        EXPECT_TRUE(std::holds_alternative<int64_t>(rows[0].values[2]));
        EXPECT_TRUE(rows[1].IsNull(0));
        EXPECT_TRUE(rows[1].IsNull(1));
        // An upsert changes one row; a delete of nothing none.
        EXPECT_EQ(s.Execute("INSERT INTO store_test_notes(player_id, note) VALUES($1, $2)"
                            " ON CONFLICT(player_id, note) DO UPDATE SET count = store_test_notes.count + 1",
                            {player, hostile}),
                  1);
        // Neither row matches: one has another text, and a NULL note is not equal to anything in
        // SQL.
        EXPECT_EQ(s.Execute("DELETE FROM store_test_notes WHERE player_id = $1 AND note = 'none'", {player}), 0);
    });
    EXPECT_TRUE(Create("notes").id == player) << "the players table is whole";
}

// Rows read FOR UPDATE are held against every other transaction until the
// end of this one, on each engine and across two stores on one database.
TEST_P(StoreTest, FamilyRowsReadForUpdateLoseNoConcurrentWrite) {
    const int64_t player = Create("counter").id;
    store_->Transact([&](StoreSession& s) {
        // The count is given as 0 because the column's default is 7, which would spoil the total
        // checked at the end.
        s.Execute("INSERT INTO store_test_notes(player_id, note, count) VALUES($1, 'n', 0)", {player});
    });
    auto second = OpenAgain();
    constexpr int kThreads = 4, kEach = 25;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Store& store = t % 2 ? *second : *store_;
            for (int i = 0; i < kEach; ++i) {
                try {
                    store.Transact([&](StoreSession& s) {
                        SqlRows r = s.Query("SELECT count FROM store_test_notes WHERE player_id = $1 AND note = 'n'"
                                            " FOR UPDATE",
                                            {player});
                        // The sum is computed here and not in the SQL, so the lock is what
                        // protects it: two transactions that both read 10 would both write 11 and
                        // lose one. On SQLite the FOR UPDATE clause is stripped, as the dialect
                        // test shows, so the transaction itself has to keep other writers out.
                        s.Execute("UPDATE store_test_notes SET count = $1 WHERE player_id = $2 AND note = 'n'",
                                  {r.at(0).Int(0) + 1, player});
                    });
                } catch (...) {
                    ++failures;
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    ASSERT_EQ(failures, 0);
    store_->Transact([&](StoreSession& s) {
        // One note 'n' exists, so the query needs no player; 4 threads with 25 rounds each must
        // leave 100.
        EXPECT_EQ(s.Query("SELECT count FROM store_test_notes WHERE note = 'n'").at(0).Int(0), kThreads * kEach);
    });
}

// A dollar sign is rewritten only when digits follow and it stands outside quotes, so '$1 for
// update' and cost$ stay as they are. FOR UPDATE goes in either letter case and with extra spaces
// between its words, while the column named format, which merely begins with "for", is kept.
TEST(SqlDialectTest, SqliteTakesTheSameStatements) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT a FROM t WHERE b = $1 AND c = $12", "SELECT a FROM t WHERE b = ?1 AND c = ?12"},
        {"SELECT a FROM t WHERE id = $1 FOR UPDATE", "SELECT a FROM t WHERE id = ?1"},
        {"SELECT a FROM t WHERE id = $1 for  update LIMIT 1", "SELECT a FROM t WHERE id = ?1 LIMIT 1"},
        {"SELECT '$1 for update', format FROM t", "SELECT '$1 for update', format FROM t"},
        {"SELECT cost$ FROM t", "SELECT cost$ FROM t"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(SqliteDialect(in), out) << in;
    // The flag chooses the engine, true for PostgreSQL, and {id} becomes that engine's own form of
    // a self-numbering primary key.
    EXPECT_EQ(TableStatement("CREATE TABLE x(id {id})", false), "CREATE TABLE x(id INTEGER PRIMARY KEY AUTOINCREMENT)");
    EXPECT_EQ(TableStatement("CREATE TABLE x(id {id})", true),
              "CREATE TABLE x(id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY)");
}

// The lambda names each instance after its parameter, so a failure reads as .../sqlite or
// .../postgresql instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace morvelith::server

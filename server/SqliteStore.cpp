/*
 * Stores players, install referrers and the route families' registered tables in one SQLite file
 * over a single connection. The constructor opens the file, brings the schema up to date in one
 * transaction and then prepares the fixed player and referrer statements. After that, work enters
 * through Transact, which holds the mutex, opens a write transaction and passes the callback a
 * Session that borrows the store's connection and statements. Fail turns an SQLite error into a
 * StoreError, and its retryable flag decides whether Transact runs the work again.
 */
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <type_traits>

namespace morvelith::server {
namespace {

// ReadRow picks these by position, 0 to 14, so a column added or moved here must change there too.
constexpr const char* kColumns =
    "id, device, country, gold, cash, pending_pass, passes_drawn, passes_paid, gifts_paid, created_ms, updated_ms,"
    " pass_drawn_ms, day, money_today, gold_today";

// Counts runs, not repeats: the fifth failure reaches the caller. With the 5000 ms busy timeout, a
// lock that is never released can hold a caller for about 25 seconds.
constexpr int kAttempts = 5;
// Missing from the CREATE TABLE below, so new stores also get them through ALTER TABLE.
constexpr const char* kLimitColumns[] = {"pass_drawn_ms", "day", "money_today", "gold_today"};

// Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY. Only lock conflicts can pass by waiting; a broken constraint would fail
// again.
bool Retryable(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Must run while the statement stands on its row, since SQLite's text pointer ends with the next
// step or reset.
PlayerRecord ReadRow(sqlite3_stmt* st) {
    PlayerRecord p;
    p.id = sqlite3_column_int64(st, 0);
    p.deviceKey = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    p.country = sqlite3_column_int(st, 2);
    p.gold = sqlite3_column_int64(st, 3);
    p.cash = sqlite3_column_int64(st, 4);
    p.pendingPass = sqlite3_column_int64(st, 5);
    p.passesDrawn = sqlite3_column_int64(st, 6);
    p.passesPaid = sqlite3_column_int64(st, 7);
    p.giftsPaid = sqlite3_column_int64(st, 8);
    p.createdMs = sqlite3_column_int64(st, 9);
    p.updatedMs = sqlite3_column_int64(st, 10);
    p.passDrawnMs = sqlite3_column_int64(st, 11);
    p.day = sqlite3_column_int64(st, 12);
    p.moneyToday = sqlite3_column_int64(st, 13);
    p.goldToday = sqlite3_column_int64(st, 14);
    return p;
}

// Resets a statement whatever happens to the step.
struct Reset {
    sqlite3_stmt* st;
    // A SELECT left on its row would keep its read open, and old bindings would carry over to the
    // next use. The result of the reset is ignored because it only repeats the error of the failed
    // step.
    ~Reset() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

}  // namespace

class SqliteStore::Session final : public StoreSession {
public:
    explicit Session(SqliteStore& s) : s_(s) {}

    // The flag is ignored: the transaction began with BEGIN IMMEDIATE, so no other connection can
    // write before it ends.
    std::optional<PlayerRecord> FindPlayerById(int64_t id, bool) override {
        // Declared before the step, so it is destroyed only after the returned record has been
        // built.
        Reset r{s_.byId_};
        sqlite3_bind_int64(s_.byId_, 1, id);
        return StepOne(s_.byId_);
    }
    std::optional<PlayerRecord> FindPlayerByDevice(const std::string& key, bool) override {
        Reset r{s_.byDevice_};
        sqlite3_bind_text(s_.byDevice_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        return StepOne(s_.byDevice_);
    }
    // An existing player comes back as stored and the other values of `fresh` are dropped.
    // Otherwise the row is inserted and read back, because the database assigns the id.
    PlayerRecord FindOrCreatePlayer(const PlayerRecord& fresh) override {
        if (auto p = FindPlayerByDevice(fresh.deviceKey, true)) return *p;
        {
            Reset r{s_.insert_};
            auto* st = s_.insert_;
            sqlite3_bind_text(st, 1, fresh.deviceKey.data(), static_cast<int>(fresh.deviceKey.size()), SQLITE_TRANSIENT);
            // The device key takes ?1, so the 13 fields fill ?2 to ?14.
            BindFields(st, fresh, 2);
            int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE) s_.Fail("insert player", rc);
        }
        auto p = FindPlayerByDevice(fresh.deviceKey, true);
        if (!p) throw StoreError("SQLite: player vanished after insert", false);
        return *p;
    }
    // Overwrites every column except id and device. Pass a record read in this same transaction,
    // or newer values are lost.
    void SavePlayer(const PlayerRecord& p) override {
        Reset r{s_.update_};
        BindFields(s_.update_, p, 1);
        sqlite3_bind_int64(s_.update_, kFields + 1, p.id);
        int rc = sqlite3_step(s_.update_);
        if (rc != SQLITE_DONE) s_.Fail("update player", rc);
    }
    // One row per player: a later referrer replaces the earlier one. The foreign key makes this
    // fail for a player id that does not exist.
    void SaveInstallReferrer(int64_t playerId, const std::string& referrer, int64_t nowMs) override {
        Reset r{s_.saveReferrer_};
        sqlite3_bind_int64(s_.saveReferrer_, 1, playerId);
        sqlite3_bind_text(s_.saveReferrer_, 2, referrer.data(), static_cast<int>(referrer.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s_.saveReferrer_, 3, nowMs);
        int rc = sqlite3_step(s_.saveReferrer_);
        if (rc != SQLITE_DONE) s_.Fail("save install referrer", rc);
    }
    std::optional<std::string> FindInstallReferrer(int64_t playerId) override {
        Reset r{s_.findReferrer_};
        sqlite3_bind_int64(s_.findReferrer_, 1, playerId);
        int rc = sqlite3_step(s_.findReferrer_);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s_.findReferrer_, 0));
            // The length is asked for after the text, so it counts the bytes of the form just
            // returned.
            return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s_.findReferrer_, 0)));
        }
        if (rc != SQLITE_DONE) s_.Fail("read install referrer", rc);
        return std::nullopt;
    }

    // Copies every row out before the statement is reset, so the result stays valid after the
    // session.
    SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* st = s_.Cached(sql);
        Reset r{st};
        Bind(st, params);
        SqlRows rows;
        for (;;) {
            int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) return rows;
            if (rc != SQLITE_ROW) s_.Fail("query", rc);
            SqlRow& row = rows.emplace_back();
            const int n = sqlite3_column_count(st);
            row.values.reserve(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                // Goes by the type of each stored value, not of the column, as SQLite lets these
                // differ from row to row.
                switch (sqlite3_column_type(st, i)) {
                    case SQLITE_INTEGER: row.values.emplace_back(static_cast<int64_t>(sqlite3_column_int64(st, i))); break;
                    case SQLITE_FLOAT: row.values.emplace_back(sqlite3_column_double(st, i)); break;
                    case SQLITE_NULL: row.values.emplace_back(std::monostate{}); break;
                    default: {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                        // Covers text and blobs. A std::string must not be built from a null
                        // pointer, hence the fallback to "".
                        row.values.emplace_back(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, i))));
                    }
                }
            }
        }
    }
    int64_t Execute(std::string_view sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* st = s_.Cached(sql);
        Reset r{st};
        Bind(st, params);
        int rc;
        // Steps to the end even when rows come back, as with RETURNING; the rows themselves are
        // dropped.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) s_.Fail("execute", rc);
        // Counts the rows of the latest INSERT, UPDATE or DELETE. Other statements leave the
        // earlier count standing, so the result means something only for those three.
        return sqlite3_changes64(s_.db_);
    }

private:
    static void Bind(sqlite3_stmt* st, const std::vector<SqlValue>& params) {
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite numbers parameters from 1, so params[0] is $1.
            const int at = static_cast<int>(i) + 1;
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int64_t>) sqlite3_bind_int64(st, at, v);
                    else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(st, at, v);
                    else if constexpr (std::is_same_v<T, std::string>)
                        sqlite3_bind_text(st, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                    else sqlite3_bind_null(st, at);
                },
                params[i]);
        }
    }
    // country .. gold_today from position `first` on.
    static constexpr int kFields = 13;
    // The order must match the column lists of both insert_ and update_. A new field needs changes
    // in kColumns, ReadRow, kFields, here and in both statements.
    static void BindFields(sqlite3_stmt* st, const PlayerRecord& p, int first) {
        sqlite3_bind_int(st, first, p.country);
        sqlite3_bind_int64(st, first + 1, p.gold);
        sqlite3_bind_int64(st, first + 2, p.cash);
        sqlite3_bind_int64(st, first + 3, p.pendingPass);
        sqlite3_bind_int64(st, first + 4, p.passesDrawn);
        sqlite3_bind_int64(st, first + 5, p.passesPaid);
        sqlite3_bind_int64(st, first + 6, p.giftsPaid);
        sqlite3_bind_int64(st, first + 7, p.createdMs);
        sqlite3_bind_int64(st, first + 8, p.updatedMs);
        sqlite3_bind_int64(st, first + 9, p.passDrawnMs);
        sqlite3_bind_int64(st, first + 10, p.day);
        sqlite3_bind_int64(st, first + 11, p.moneyToday);
        sqlite3_bind_int64(st, first + 12, p.goldToday);
    }
    // No row gives nullopt, anything but a row or a normal end throws. The caller holds the Reset.
    std::optional<PlayerRecord> StepOne(sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) return ReadRow(st);
        if (rc != SQLITE_DONE) s_.Fail("read player", rc);
        return std::nullopt;
    }
    SqliteStore& s_;
};

SqliteStore::SqliteStore(const std::string& path) : path_(path) {
    // NOMUTEX turns off SQLite's own lock on the connection; the mutex taken in Transact does that
    // job.
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed. It is null only when memory ran out.
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("SQLite " + path + ": " + msg, false);
    }
    // The destructor does not run when a constructor throws, so the catch below has to close what
    // was opened.
    try {
        sqlite3_busy_timeout(db_, 5000);
        // The journal mode and the foreign key setting cannot be changed inside a transaction, so
        // they come before BEGIN.
        Exec("PRAGMA journal_mode=WAL");
        // WAL with NORMAL keeps every commit across a killed process; only a
        // power cut may lose the last few, never tear the file.
        Exec("PRAGMA synchronous=NORMAL");
        // SQLite keeps this per connection, so it is set at each open.
        Exec("PRAGMA foreign_keys=ON");
        // Takes the write lock at once, so two processes opening the same file cannot both find a
        // column missing and both add it.
        Exec("BEGIN IMMEDIATE");
        Exec("CREATE TABLE IF NOT EXISTS server_meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        Exec("INSERT OR IGNORE INTO server_meta(key, value) VALUES('schema', '1')");
        // The CHECKs are the last guard on balances: a save that would make gold, cash or the
        // pending pass negative fails and is not retried.
        Exec("CREATE TABLE IF NOT EXISTS players("
             " id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " device TEXT NOT NULL UNIQUE,"
             " country INTEGER NOT NULL,"
             " gold INTEGER NOT NULL CHECK(gold >= 0),"
             " cash INTEGER NOT NULL CHECK(cash >= 0),"
             " pending_pass INTEGER NOT NULL CHECK(pending_pass >= 0),"
             " passes_drawn INTEGER NOT NULL,"
             " passes_paid INTEGER NOT NULL,"
             " gifts_paid INTEGER NOT NULL,"
             " created_ms INTEGER NOT NULL,"
             " updated_ms INTEGER NOT NULL)");
        // The limits' counters came later: a store made before gains them.
        for (const char* column : kLimitColumns)
            if (!HasColumn("players", column))
                Exec(("ALTER TABLE players ADD COLUMN " + std::string(column) + " INTEGER NOT NULL DEFAULT 0").c_str());
        // A table of its own, so a store made before it only gains a table.
        Exec("CREATE TABLE IF NOT EXISTS install_referrers("
             " player_id INTEGER PRIMARY KEY REFERENCES players(id),"
             " referrer TEXT NOT NULL,"
             " updated_ms INTEGER NOT NULL)");
        // Within a family the tables come first, so each added column finds its table. A column
        // that CREATE TABLE already made is skipped by the HasColumn test.
        for (const StoreTables* tables : RegisteredStoreTables()) {
            for (const std::string& statement : tables->statements) Exec(TableStatement(statement, false).c_str());
            for (const StoreColumn& c : tables->addedColumns)
                if (!HasColumn(c.table.c_str(), c.column.c_str()))
                    Exec(("ALTER TABLE " + c.table + " ADD COLUMN " + c.column + " " + c.declaration).c_str());
        }
        Exec("COMMIT");
        // Prepared after the schema work because these statements name columns that may only just
        // have been added.
        byId_ = Prepare((std::string("SELECT ") + kColumns + " FROM players WHERE id = ?1").c_str());
        byDevice_ = Prepare((std::string("SELECT ") + kColumns + " FROM players WHERE device = ?1").c_str());
        // On a device conflict the stored row stays as it is, and FindOrCreatePlayer then reads
        // that row.
        insert_ = Prepare(
            "INSERT INTO players(device, country, gold, cash, pending_pass, passes_drawn, passes_paid, gifts_paid,"
            " created_ms, updated_ms, pass_drawn_ms, day, money_today, gold_today)"
            " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"
            " ON CONFLICT(device) DO NOTHING");
        update_ = Prepare(
            "UPDATE players SET country = ?1, gold = ?2, cash = ?3, pending_pass = ?4, passes_drawn = ?5,"
            " passes_paid = ?6, gifts_paid = ?7, created_ms = ?8, updated_ms = ?9, pass_drawn_ms = ?10, day = ?11,"
            " money_today = ?12, gold_today = ?13 WHERE id = ?14");
        saveReferrer_ = Prepare(
            "INSERT INTO install_referrers(player_id, referrer, updated_ms) VALUES(?1, ?2, ?3)"
            " ON CONFLICT(player_id) DO UPDATE SET referrer = excluded.referrer, updated_ms = excluded.updated_ms");
        findReferrer_ = Prepare("SELECT referrer FROM install_referrers WHERE player_id = ?1");
    } catch (...) {
        Close();
        throw;
    }
}

SqliteStore::~SqliteStore() { Close(); }

// Statements go before the connection, since sqlite3_close refuses while some are left. Finalizing
// null does nothing, so this also works on a half-built store and when called twice.
void SqliteStore::Close() {
    for (auto& [sql, st] : cached_) sqlite3_finalize(st);
    cached_.clear();
    for (auto* st : {byId_, byDevice_, insert_, update_, saveReferrer_, findReferrer_}) sqlite3_finalize(st);
    byId_ = byDevice_ = insert_ = update_ = saveReferrer_ = findReferrer_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Throws in every case. The message is taken at once, before another SQLite call on the connection
// can replace it.
void SqliteStore::Fail(const char* what, int rc) {
    throw StoreError(std::string("SQLite ") + what + ": " + sqlite3_errmsg(db_), Retryable(rc));
}

bool SqliteStore::HasColumn(const char* table, const char* column) {
    sqlite3_stmt* st = Prepare(("PRAGMA table_info(" + std::string(table) + ")").c_str());
    bool found = false;
    while (!found && sqlite3_step(st) == SQLITE_ROW)
        found = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) == column;
    // Finalized before returning, so no read is open on the table when the caller alters it.
    sqlite3_finalize(st);
    return found;
}

void SqliteStore::Exec(const char* sql) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(sql, rc);
}

// The caller owns the result and must finalize it. PERSISTENT tells SQLite that the statement will
// be kept for long.
sqlite3_stmt* SqliteStore::Prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) Fail("prepare", rc);
    return st;
}

// Keyed by the text as the caller wrote it, so translation and preparation happen once per text.
// Entries stay until Close, so changing values belong in the parameters, not in the SQL. The cache
// owns the statement; callers only reset it.
sqlite3_stmt* SqliteStore::Cached(std::string_view sql) {
    auto it = cached_.find(sql);
    if (it != cached_.end()) return it->second;
    sqlite3_stmt* st = Prepare(SqliteDialect(sql).c_str());
    cached_.emplace(std::string(sql), st);
    return st;
}

// The work may run up to five times, so its effects outside the session must bear repeating. It
// must not call Transact on the same store, whose connection already has a transaction open. The
// mutex is held across all attempts.
void SqliteStore::Transact(const std::function<void(StoreSession&)>& work) {
    std::lock_guard lock(mutex_);
    for (int attempt = 1;; ++attempt) {
        try {
            // Outside the inner try: if BEGIN fails there is nothing to roll back.
            Exec("BEGIN IMMEDIATE");
            try {
                Session session(*this);
                work(session);
                Exec("COMMIT");
                return;
            } catch (...) {
                // Called directly and not through Exec, because a failing ROLLBACK would throw and
                // hide the first error. A failed COMMIT ends up here as well.
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        } catch (const StoreError& e) {
            // Only a retryable StoreError goes round again. Other exceptions from the work leave
            // at once, after the rollback.
            if (!e.retryable || attempt >= kAttempts) throw;
        }
    }
}

}  // namespace morvelith::server

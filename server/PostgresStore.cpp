/*
 * Keeps players and install referrers in PostgreSQL over a bounded pool of libpq connections. The
 * constructor creates or extends the tables and puts the first connection in the pool. After that
 * Transact borrows a connection, hands the caller's work a Session on it, commits or rolls back,
 * gives the connection back, and starts over when the failure is retryable. Errors travel as
 * StoreError, whose retryable flag steers that loop. The pool's idle list and open count are
 * shared between threads under one mutex; a borrowed connection belongs to one Transact call.
 */
#include "server/PostgresStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

namespace morvelith::server {
namespace {

// Counts runs of the work, the first one included.
constexpr int kAttempts = 5;
// How long a request waits for a connection of a full pool; the game gives
// up after 5 s.
constexpr std::chrono::seconds kPoolWait{3};
// ReadRow reads these by position, from id at 0 to gold_today at 14, and Fields lists country
// onwards in the same order. A change here must be made there and in the insert and update
// statements too.
constexpr const char* kColumns =
    "id, device, country, gold, cash, pending_pass, passes_drawn, passes_paid, gifts_paid, created_ms, updated_ms,"
    " pass_drawn_ms, day, money_today, gold_today";
constexpr int kFields = 13;  // country .. gold_today

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Serialization failures and deadlocks are lost races: the transaction was
// rolled back by the server and may run again.
bool RetryableState(const PGresult* r) {
    // Without a result, or for an error raised on the client's side, there is no SQLSTATE, and the
    // answer is false. Check looks at a lost connection separately.
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
}

// Without a result the connection's own message is used. libpq ends its messages with a newline,
// hence the trimming.
std::string ErrorText(pg_conn* c, const PGresult* r) {
    std::string msg = r ? PQresultErrorMessage(r) : PQerrorMessage(c);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    return msg;
}

// Throws unless the result has exactly the wanted status. A statement that can return rows reports
// PGRES_TUPLES_OK even when it finds none, so callers must ask for that and not for
// PGRES_COMMAND_OK. A lost connection is marked retryable here; Transact makes the exception for a
// lost COMMIT.
void Check(pg_conn* c, const Result& r, ExecStatusType want, const char* what) {
    if (r && PQresultStatus(r.get()) == want) return;
    bool lostConnection = PQstatus(c) != CONNECTION_OK;
    throw StoreError(std::string("PostgreSQL ") + what + ": " + ErrorText(c, r.get()),
                     RetryableState(r.get()) || lostConnection);
}

Result Exec(pg_conn* c, const char* sql, ExecStatusType want = PGRES_COMMAND_OK) {
    Result r(PQexec(c, sql));
    Check(c, r, want, sql);
    return r;
}

// Results arrive in text format, since every query here asks for result format 0 or uses PQexec.
int64_t Int(const PGresult* r, int row, int col) { return std::strtoll(PQgetvalue(r, row, col), nullptr, 10); }

// Needs a row 0; Session::Row checks for one before calling.
PlayerRecord ReadRow(const PGresult* r) {
    PlayerRecord p;
    p.id = Int(r, 0, 0);
    p.deviceKey = PQgetvalue(r, 0, 1);
    p.country = static_cast<int>(Int(r, 0, 2));
    p.gold = Int(r, 0, 3);
    p.cash = Int(r, 0, 4);
    p.pendingPass = Int(r, 0, 5);
    p.passesDrawn = Int(r, 0, 6);
    p.passesPaid = Int(r, 0, 7);
    p.giftsPaid = Int(r, 0, 8);
    p.createdMs = Int(r, 0, 9);
    p.updatedMs = Int(r, 0, 10);
    p.passDrawnMs = Int(r, 0, 11);
    p.day = Int(r, 0, 12);
    p.moneyToday = Int(r, 0, 13);
    p.goldToday = Int(r, 0, 14);
    return p;
}

// Parameter types are left to the server, which infers them from the columns they are used with.
void Prepare(pg_conn* c, const char* name, const std::string& sql, int params) {
    Result r(PQprepare(c, name, sql.c_str(), params, nullptr));
    Check(c, r, PGRES_COMMAND_OK, name);
}

// CREATE TABLE IF NOT EXISTS raises a notice for each table already there, which libpq would
// otherwise print to stderr.
void IgnoreNotice(void*, const char*) {}

// Looks in the current schema only, so a table of the same name in another schema does not count.
bool HasColumn(pg_conn* c, const std::string& table, const std::string& column) {
    const char* params[] = {table.c_str(), column.c_str()};
    Result r(PQexecParams(c,
                          "SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()"
                          " AND table_name = $1 AND column_name = $2",
                          2, nullptr, params, nullptr, nullptr, 0));
    Check(c, r, PGRES_TUPLES_OK, "read columns");
    return PQntuples(r.get()) > 0;
}

// Prepared statements live in one connection, so each new connection runs this before use. The
// tables must exist by then, because the server resolves their names while preparing. The _lock
// variants hold the row until the transaction ends, so a read followed by a save cannot overwrite
// another transaction's change.
void PrepareStatements(pg_conn* c) {
    std::string cols = kColumns;
    Prepare(c, "by_id", "SELECT " + cols + " FROM players WHERE id = $1", 1);
    Prepare(c, "by_id_lock", "SELECT " + cols + " FROM players WHERE id = $1 FOR UPDATE", 1);
    Prepare(c, "by_device", "SELECT " + cols + " FROM players WHERE device = $1", 1);
    Prepare(c, "by_device_lock", "SELECT " + cols + " FROM players WHERE device = $1 FOR UPDATE", 1);
    // On a conflict DO NOTHING also returns no row, which is how FindOrCreatePlayer learns that
    // the device already exists.
    Prepare(c, "insert",
            "INSERT INTO players(device, country, gold, cash, pending_pass, passes_drawn, passes_paid,"
            " gifts_paid, created_ms, updated_ms, pass_drawn_ms, day, money_today, gold_today)"
            " VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)"
            " ON CONFLICT(device) DO NOTHING RETURNING " + cols,
            kFields + 1);
    // The id comes last so that $1 to $13 match the order of Fields.
    Prepare(c, "update",
            "UPDATE players SET country = $1, gold = $2, cash = $3, pending_pass = $4, passes_drawn = $5,"
            " passes_paid = $6, gifts_paid = $7, created_ms = $8, updated_ms = $9, pass_drawn_ms = $10, day = $11,"
            " money_today = $12, gold_today = $13 WHERE id = $14",
            kFields + 1);
    // Keeps one row per player: a later referrer replaces the earlier one.
    Prepare(c, "save_referrer",
            "INSERT INTO install_referrers(player_id, referrer, updated_ms) VALUES($1, $2, $3)"
            " ON CONFLICT(player_id) DO UPDATE SET referrer = excluded.referrer, updated_ms = excluded.updated_ms",
            3);
    Prepare(c, "find_referrer", "SELECT referrer FROM install_referrers WHERE player_id = $1", 1);
}


}  // namespace

// One transaction on a connection it borrows and does not own. The first statement also opens the
// transaction, through Submit; ending it is left to Transact, which asks Begun whether there is
// anything to end. Run serves the prepared statements, RunParams free SQL.
class PostgresStore::Session final : public StoreSession {
public:
    explicit Session(pg_conn* c) : c_(c) {}

    std::optional<PlayerRecord> FindPlayerById(int64_t id, bool lock) override {
        std::string v = std::to_string(id);
        const char* params[] = {v.c_str()};
        return Row(Run(lock ? "by_id_lock" : "by_id", 1, params, PGRES_TUPLES_OK));
    }
    std::optional<PlayerRecord> FindPlayerByDevice(const std::string& key, bool lock) override {
        const char* params[] = {key.c_str()};
        return Row(Run(lock ? "by_device_lock" : "by_device", 1, params, PGRES_TUPLES_OK));
    }
    PlayerRecord FindOrCreatePlayer(const PlayerRecord& fresh) override {
        // Looking first spares known devices an insert; a conflicting insert would still use up an
        // id of the identity sequence.
        if (auto p = FindPlayerByDevice(fresh.deviceKey, true)) return *p;
        // The parameter array holds pointers into f, so f must live until the statement has run.
        Fields f(fresh);
        const char* params[kFields + 1] = {fresh.deviceKey.c_str()};
        for (int i = 0; i < kFields; ++i) params[i + 1] = f.text[i].c_str();
        // A row inserted here is locked by this transaction; when another one
        // won the race, its row is read (and locked) once it has committed.
        if (auto p = Row(Run("insert", kFields + 1, params, PGRES_TUPLES_OK))) return *p;
        if (auto p = FindPlayerByDevice(fresh.deviceKey, true)) return *p;
        // Reached when the row that caused the conflict cannot be read afterwards, for instance
        // because it was deleted in between. Marked retryable, so Transact starts a new
        // transaction.
        throw StoreError("PostgreSQL: player neither inserted nor found", true);
    }
    void SavePlayer(const PlayerRecord& p) override {
        Fields f(p);
        std::string id = std::to_string(p.id);
        const char* params[kFields + 1];
        for (int i = 0; i < kFields; ++i) params[i] = f.text[i].c_str();
        params[kFields] = id.c_str();
        Run("update", kFields + 1, params, PGRES_COMMAND_OK);
    }
    void SaveInstallReferrer(int64_t playerId, const std::string& referrer, int64_t nowMs) override {
        std::string id = std::to_string(playerId), now = std::to_string(nowMs);
        const char* params[] = {id.c_str(), referrer.c_str(), now.c_str()};
        Run("save_referrer", 3, params, PGRES_COMMAND_OK);
    }
    std::optional<std::string> FindInstallReferrer(int64_t playerId) override {
        std::string id = std::to_string(playerId);
        const char* params[] = {id.c_str()};
        Result r = Run("find_referrer", 1, params, PGRES_TUPLES_OK);
        // No row gives an empty optional, while a stored empty referrer gives an empty string.
        if (PQntuples(r.get()) == 0) return std::nullopt;
        return std::string(PQgetvalue(r.get(), 0, 0), static_cast<size_t>(PQgetlength(r.get(), 0, 0)));
    }

    // Accepts only statements that return rows. Each value takes its type from the column, not
    // from its text, so digits in a text column stay a string.
    SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params) override {
        Result r = RunParams(sql, params, PGRES_TUPLES_OK);
        SqlRows rows;
        const int n = PQntuples(r.get()), cols = PQnfields(r.get());
        rows.resize(static_cast<size_t>(n));
        for (int row = 0; row < n; ++row) {
            auto& values = rows[static_cast<size_t>(row)].values;
            values.reserve(static_cast<size_t>(cols));
            for (int col = 0; col < cols; ++col) {
                // Must come before reading the value: libpq returns an empty string for NULL,
                // which would pass for 0 or for empty text.
                if (PQgetisnull(r.get(), row, col)) {
                    values.emplace_back(std::monostate{});
                    continue;
                }
                const char* text = PQgetvalue(r.get(), row, col);
                // The column's type OID picks the conversion: a bool becomes 1 or 0, the next two
                // groups become integers and doubles, and all other types stay text.
                switch (PQftype(r.get(), col)) {
                    case 16: values.emplace_back(int64_t{text[0] == 't'}); break;  // bool
                    case 20: case 21: case 23: values.emplace_back(static_cast<int64_t>(std::strtoll(text, nullptr, 10))); break;
                    case 700: case 701: case 1700: values.emplace_back(std::strtod(text, nullptr)); break;
                    default: values.emplace_back(std::string(text, static_cast<size_t>(PQgetlength(r.get(), row, col))));
                }
            }
        }
        return rows;
    }
    int64_t Execute(std::string_view sql, const std::vector<SqlValue>& params) override {
        Result r = RunParams(sql, params, PGRES_COMMAND_OK, true);
        // PQcmdTuples gives the affected rows as text. It is empty for commands that have no
        // count, such as CREATE TABLE, and strtoll then yields 0.
        return std::strtoll(PQcmdTuples(r.get()), nullptr, 10);
    }

    // Whether a statement ran, so the transaction was opened.
    bool Begun() const { return begun_; }

private:
    // The transaction's BEGIN travels with its first statement, in one
    // pipeline: one round trip to the database where it took two. The
    // statement's own result comes back; a failed BEGIN is its error.
    Result Submit(const std::function<int()>& send, const std::function<PGresult*()>& exec) {
        // The transaction is already open, so the statement goes alone through the ordinary
        // blocking call.
        if (begun_) return Result(exec());
        // Set before anything is sent: even if sending fails halfway, Transact must assume that a
        // transaction may be open.
        begun_ = true;
        // Each step runs only if the one before it succeeded. The sync marks the end of the
        // pipeline and makes the server process and answer what was queued.
        bool sent = PQenterPipelineMode(c_) == 1 &&
                    PQsendQueryParams(c_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 && send() == 1 &&
                    PQpipelineSync(c_) == 1;
        std::vector<Result> got;
        // BEGIN's result, a boundary, the statement's, a boundary, the sync.
        for (int boundaries = 0; sent && boundaries <= 2;) {
            // A null result ends one command's results. The expected sequence is BEGIN's result,
            // null, the statement's result, null, sync, so boundaries is 2 when the sync arrives.
            // A third null ends the loop, so an unexpected sequence cannot keep it waiting.
            PGresult* r = PQgetResult(c_);
            if (!r) {
                if (PQstatus(c_) != CONNECTION_OK) break;
                ++boundaries;
                continue;
            }
            // The sync result is no answer to a statement, so it is freed here and not counted in
            // got.
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            got.emplace_back(r);
        }
        // libpq refuses to leave pipeline mode while results are outstanding. The connection then
        // stays in that mode, which Transact's rollback recognizes and answers by closing it.
        const bool left = PQexitPipelineMode(c_) == 1;
        // A statement that failed still has a result, so two are expected in either case. Fewer
        // mean that the exchange broke off.
        if (!sent || !left || got.size() != 2)
            throw StoreError("PostgreSQL pipeline: " + ErrorText(c_, nullptr), PQstatus(c_) != CONNECTION_OK);
        // Checked first, because after a failed BEGIN the statement is only reported as aborted,
        // which would hide the cause.
        Check(c_, got[0], PGRES_COMMAND_OK, "BEGIN");
        // The statement's own status is not checked here; Run and RunParams do that with the
        // status they expect.
        return std::move(got[1]);
    }

    // Parameters go as text, apart from the statement: never spliced in.
    // A statement with RETURNING answers rows where a command was asked.
    Result RunParams(std::string_view sql, const std::vector<SqlValue>& params, ExecStatusType want,
                     bool rowsToo = false) {
        // text owns the strings and values points into them. Both are sized up front so that no
        // string moves later. An entry left null is sent as SQL NULL, which is what std::monostate
        // becomes.
        std::vector<std::string> text(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int64_t>) text[i] = std::to_string(v);
                    else if constexpr (std::is_same_v<T, double>) {
                        char buf[32];
                        // 17 significant digits are enough for a double to come back unchanged.
                        std::snprintf(buf, sizeof buf, "%.17g", v);
                        text[i] = buf;
                    } else if constexpr (std::is_same_v<T, std::string>) text[i] = v;
                    if constexpr (!std::is_same_v<T, std::monostate>) values[i] = text[i].c_str();
                },
                params[i]);
        }
        // A string_view need not end in a zero byte, but libpq expects a C string.
        const std::string statement(sql);
        const int n = static_cast<int>(params.size());
        Result r = Submit(
            [&] { return PQsendQueryParams(c_, statement.c_str(), n, nullptr, values.data(), nullptr, nullptr, 0); },
            [&] { return PQexecParams(c_, statement.c_str(), n, nullptr, values.data(), nullptr, nullptr, 0); });
        // Lets Execute run INSERT ... RETURNING, which reports rows, as well as plain commands.
        // Query keeps the strict check.
        if (rowsToo && r && PQresultStatus(r.get()) == PGRES_TUPLES_OK) return r;
        Check(c_, r, want, "query");
        return r;
    }
    // A player's columns from country to gold_today as text. Insert puts the device key before
    // them and update the id after them, which makes the kFields + 1 parameters.
    struct Fields {
        explicit Fields(const PlayerRecord& p)
            : text{std::to_string(p.country),     std::to_string(p.gold),        std::to_string(p.cash),
                   std::to_string(p.pendingPass), std::to_string(p.passesDrawn), std::to_string(p.passesPaid),
                   std::to_string(p.giftsPaid),   std::to_string(p.createdMs),   std::to_string(p.updatedMs),
                   std::to_string(p.passDrawnMs), std::to_string(p.day),         std::to_string(p.moneyToday),
                   std::to_string(p.goldToday)} {}
        std::string text[kFields];
    };
    // The prepared counterpart of RunParams; the statement's name also labels its errors.
    Result Run(const char* stmt, int n, const char* const* params, ExecStatusType want) {
        Result r = Submit([&] { return PQsendQueryPrepared(c_, stmt, n, params, nullptr, nullptr, 0); },
                          [&] { return PQexecPrepared(c_, stmt, n, params, nullptr, nullptr, 0); });
        Check(c_, r, want, stmt);
        return r;
    }
    // Reads the first row only. The lookups go by primary key or by the unique device, so there is
    // at most one.
    static std::optional<PlayerRecord> Row(const Result& r) {
        if (PQntuples(r.get()) == 0) return std::nullopt;
        return ReadRow(r.get());
    }
    pg_conn* c_;
    bool begun_ = false;
};

// Connects at once, so an unreachable database fails construction and not the first request. A
// pool size below 1 becomes 1.
PostgresStore::PostgresStore(std::string url, int poolSize) : url_(std::move(url)), poolSize_(std::max(1, poolSize)) {
    pg_conn* c = Connect();
    // Counted before Release, which may close the connection and lower the count again.
    open_ = 1;
    // Built from host, port and database, not from url_, which can carry a password.
    description_ = std::string("PostgreSQL ") + PQhost(c) + ":" + PQport(c) + "/" + PQdb(c) + ", pool of " +
                   std::to_string(poolSize_);
    try {
        // One schema creator at a time: server processes may start together.
        Exec(c, "BEGIN");
        // The lock belongs to the transaction, so it must follow BEGIN and ends with COMMIT or
        // rollback. A second process waits here and then finds the tables made.
        Exec(c, "SELECT pg_advisory_xact_lock(4743002)", PGRES_TUPLES_OK);
        Exec(c, "CREATE TABLE IF NOT EXISTS server_meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        // A schema value that is already stored stays as it is.
        Exec(c, "INSERT INTO server_meta(key, value) VALUES('schema', '1') ON CONFLICT DO NOTHING");
        // UNIQUE on device is more than a check: ON CONFLICT(device) in the insert statement needs
        // that index. The CHECKs make the database refuse a negative balance whatever the caller
        // computed.
        Exec(c,
             "CREATE TABLE IF NOT EXISTS players("
             " id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
             " device TEXT NOT NULL UNIQUE,"
             " country INTEGER NOT NULL,"
             " gold BIGINT NOT NULL CHECK(gold >= 0),"
             " cash BIGINT NOT NULL CHECK(cash >= 0),"
             " pending_pass BIGINT NOT NULL CHECK(pending_pass >= 0),"
             " passes_drawn BIGINT NOT NULL,"
             " passes_paid BIGINT NOT NULL,"
             " gifts_paid BIGINT NOT NULL,"
             " created_ms BIGINT NOT NULL,"
             " updated_ms BIGINT NOT NULL)");
        // A table of its own, so a database made before it only gains a table.
        Exec(c,
             "CREATE TABLE IF NOT EXISTS install_referrers("
             " player_id BIGINT PRIMARY KEY REFERENCES players(id),"
             " referrer TEXT NOT NULL,"
             " updated_ms BIGINT NOT NULL)");
        // The limits' counters came later: a database made before gains them
        // (asked first: ALTER TABLE would lock the table even with nothing to add).
        for (const char* column : {"pass_drawn_ms", "day", "money_today", "gold_today"}) {
            std::string has = std::string("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()"
                                          " AND table_name = 'players' AND column_name = '") + column + "'";
            // The default fills the rows that already exist, without which a NOT NULL column could
            // not be added to them.
            if (PQntuples(Exec(c, has.c_str(), PGRES_TUPLES_OK).get()) == 0)
                Exec(c, ("ALTER TABLE players ADD COLUMN " + std::string(column) + " BIGINT NOT NULL DEFAULT 0").c_str());
        }
        // Within each registered set the tables come before the added columns, so the table a
        // column belongs to exists. Columns that a newly made table already has are skipped.
        for (const StoreTables* tables : RegisteredStoreTables()) {
            for (const std::string& statement : tables->statements) Exec(c, TableStatement(statement, true).c_str());
            for (const StoreColumn& col : tables->addedColumns)
                if (!HasColumn(c, col.table, col.column))
                    Exec(c, ("ALTER TABLE " + col.table + " ADD COLUMN " + col.column + " " + col.declaration).c_str());
        }
        Exec(c, "COMMIT");
        PrepareStatements(c);
    } catch (...) {
        // When a constructor throws, the destructor does not run, so the connection has to be
        // closed here.
        PQfinish(c);
        throw;
    }
    Release(c);
}

// Closes idle connections only. One still lent out is not in the list, so every Transact must have
// returned before the store is destroyed.
PostgresStore::~PostgresStore() {
    for (auto* c : idle_) PQfinish(c);
}

// The caller owns the connection it gets. On failure the message is copied first, since PQfinish
// frees it, and PQfinish is needed even for a connection that never opened.
pg_conn* PostgresStore::Connect() {
    pg_conn* c = PQconnectdb(url_.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string msg = ErrorText(c, nullptr);
        PQfinish(c);
        throw StoreError("PostgreSQL connection failed: " + msg, false);
    }
    PQsetNoticeProcessor(c, IgnoreNotice, nullptr);
    return c;
}

// Returns an idle connection or opens a new one while the pool has room. The caller must hand it
// to Release or Close exactly once, or its slot stays taken.
pg_conn* PostgresStore::Acquire() {
    {
        std::unique_lock lock(mutex_);
        // wait_for returns the condition's value, so false means that kPoolWait passed with
        // nothing idle and no room.
        bool free = freed_.wait_for(lock, kPoolWait, [this] { return !idle_.empty() || open_ < poolSize_; });
        if (!free) throw StoreError("PostgreSQL: all " + std::to_string(poolSize_) + " connections busy", false);
        if (!idle_.empty()) {
            pg_conn* c = idle_.back();
            idle_.pop_back();
            return c;
        }
        // Takes the slot under the lock but connects after releasing it: other threads are not
        // held up by a slow connect, and together they cannot exceed poolSize_.
        ++open_;
    }
    try {
        pg_conn* c = Connect();
        try {
            PrepareStatements(c);
        } catch (...) {
            PQfinish(c);
            throw;
        }
        return c;
    } catch (...) {
        // No connection is left to close, but the reserved slot must be returned and a waiting
        // thread woken.
        Close(nullptr);
        throw;
    }
}

// Gives up a slot, with its connection if there is one. PQfinish runs outside the mutex because it
// may touch the network.
void PostgresStore::Close(pg_conn* c) {
    if (c) PQfinish(c);
    {
        std::lock_guard lock(mutex_);
        --open_;
    }
    freed_.notify_one();
}

// Only a live connection outside a transaction goes back to the pool. Anything else is closed, so
// the next borrower cannot inherit an open or failed transaction.
void PostgresStore::Release(pg_conn* c) {
    if (PQstatus(c) != CONNECTION_OK || PQtransactionStatus(c) != PQTRANS_IDLE) return Close(c);
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(c);
    }
    freed_.notify_one();
}

// Runs the work in one transaction, up to kAttempts times. The work must therefore be repeatable:
// what it changes outside the session is not undone between attempts. Acquire stands outside the
// try, so a full pool or a failed connect is reported at once.
void PostgresStore::Transact(const std::function<void(StoreSession&)>& work) {
    for (int attempt = 1;; ++attempt) {
        pg_conn* c = Acquire();
        bool commitSent = false;
        // Opened by its first statement; a transaction that ran none has
        // nothing to commit.
        Session session(c);
        // Gives the connection back on every path, so c must not be touched afterwards.
        auto rollBack = [&] {
            if (PQpipelineStatus(c) != PQ_PIPELINE_OFF) return Close(c);  // a pipeline cut short: start afresh
            // The result of ROLLBACK is not examined, because Release checks whether the
            // transaction really ended.
            if (session.Begun() && PQstatus(c) == CONNECTION_OK) PQclear(PQexec(c, "ROLLBACK"));
            Release(c);
        };
        try {
            work(session);
            // Set before COMMIT goes out, so a failure from here on counts as one whose outcome
            // may be unknown.
            commitSent = true;
            if (session.Begun()) Exec(c, "COMMIT");
            Release(c);
            return;
        } catch (const StoreError& e) {
            // Read before rollBack, which may free the connection.
            bool connected = PQstatus(c) == CONNECTION_OK;
            rollBack();
            // A COMMIT whose answer was lost may have committed: never run the
            // work twice then. A refused COMMIT (serialization) did not.
            bool lostCommit = commitSent && !connected;
            // A deadlock on attempt 2 goes round again; on attempt 5 it is thrown. A connection
            // lost before COMMIT is retried too, since the server discards an unfinished
            // transaction.
            if (!e.retryable || lostCommit || attempt >= kAttempts) throw;
        } catch (...) {
            // Exceptions of other types, such as the work's own, also undo the transaction but are
            // never retried.
            rollBack();
            throw;
        }
    }
}

}  // namespace morvelith::server

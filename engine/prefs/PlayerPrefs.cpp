#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/files/Files.h"
#include "engine/prefs/detail/PrefsCache.h"

namespace engine {
namespace {

using detail::PrefEntry;
using detail::PrefType;

// Nothing else should hold the file; a short wait covers a stray reader
// without stalling a frame for long.
constexpr int kBusyTimeoutMs = 100;

// A nearly full disk must keep taking every frame that fits. SQLite's
// defaults stop saving there for good: the write-ahead log grows to 4 MB
// before it is folded into the file (checkpointed), and once it cannot grow
// no commit gets as far as that checkpoint. So the log is checkpointed while
// small (this many pages, 64 KB), after which the next commit reuses its
// space from the start; it is cut back to the size limit after a rare big
// frame; a commit that adds pages to the file is checkpointed at once, so the
// file itself holds room for all its pages (a checkpoint needs that room, and
// on a full disk it would not get it); and a commit that failed on a full
// disk is retried once after a checkpoint.
constexpr int kCheckpointPages = 16;
constexpr int64_t kLogSizeLimit = 256 * 1024;

// `value` has no declared type, so SQLite keeps each value's storage class
// (INTEGER, REAL, TEXT) as bound.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

struct Statements {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    sqlite3_stmt* pageCount = nullptr;

    void FinalizeAll() {
        for (sqlite3_stmt** s : {&begin, &commit, &rollback, &upsert, &erase, &eraseAll, &pageCount}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
    }
};

struct Store {
    detail::PrefsCache cache;
    sqlite3* db = nullptr;
    Statements stmts;
    std::string path;
    int filePages = 0;  // pages the file had at its last complete checkpoint
    bool saveFailing = false;  // the current failure streak is already logged and told
    std::vector<std::pair<int, PlayerPrefs::SaveListener>> listeners;
    int nextListenerId = 1;
};

Store& TheStore() {
    static Store* store = new Store();  // outlives static destructors
    return *store;
}

// Runs a statement that returns no rows; resets it for reuse.
int Run(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

// The first text answer of a PRAGMA; false when it fails.
bool QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out.assign(text ? reinterpret_cast<const char*>(text) : "");
        rc = sqlite3_step(stmt);
        while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

bool ReadAll(sqlite3* db, std::vector<std::pair<std::string, PrefEntry>>& rows) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!key) continue;
        std::string name(key, size_t(sqlite3_column_bytes(stmt, 0)));
        PrefEntry e;
        switch (sqlite3_column_int(stmt, 1)) {
            case int(PrefType::Int):
                e.type = PrefType::Int;
                e.intValue = sqlite3_column_int(stmt, 2);
                break;
            case int(PrefType::Float):
                e.type = PrefType::Float;
                // SQLite stores NaN as NULL.
                e.floatValue = sqlite3_column_type(stmt, 2) == SQLITE_NULL
                                   ? std::numeric_limits<float>::quiet_NaN()
                                   : float(sqlite3_column_double(stmt, 2));
                break;
            case int(PrefType::String): {
                e.type = PrefType::String;
                const unsigned char* text = sqlite3_column_text(stmt, 2);
                if (text) e.stringValue.assign(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(stmt, 2)));
                break;
            }
            default:
                continue;  // a type this build does not know: leave the row alone
        }
        rows.emplace_back(std::move(name), std::move(e));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
}

void CloseFile(Store& s) {
    s.stmts.FinalizeAll();
    sqlite3_close_v2(s.db);
    s.db = nullptr;
    s.path.clear();
}

// Tells the listeners when saving changes between working and failing.
void SetSaveFailing(Store& s, bool failing, const std::string& reason) {
    if (s.saveFailing == failing) return;
    s.saveFailing = failing;
    // A copy, so a listener may add or remove listeners.
    std::vector<PlayerPrefs::SaveListener> listeners;
    listeners.reserve(s.listeners.size());
    for (auto& [id, l] : s.listeners) listeners.push_back(l);
    for (auto& l : listeners) l(!failing, reason);
}

void RollBackIfOpen(Store& s) {
    if (!sqlite3_get_autocommit(s.db)) Run(s.stmts.rollback);
}

// A full disk or a failed write: emptying the log into the file lets the
// next commit reuse the log's space from its start instead of growing it.
bool CheckpointMayHelp(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

int PageCount(Store& s) {
    int pages = -1;
    if (sqlite3_step(s.stmts.pageCount) == SQLITE_ROW) pages = sqlite3_column_int(s.stmts.pageCount, 0);
    sqlite3_reset(s.stmts.pageCount);
    return pages;
}

// Folds the log into the file; true when all of it went in. Not an error
// when it cannot (the log keeps the data): the next commit tries again.
bool Checkpoint(Store& s) {
    int logFrames = -1, done = -1;
    if (sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &done) != SQLITE_OK)
        return false;
    if (logFrames != done) return false;
    s.filePages = PageCount(s);
    return true;
}

int WriteChanges(Store& s) {
    Statements& st = s.stmts;
    int rc = Run(st.begin);
    if (rc != SQLITE_DONE) return rc;
    if (s.cache.WipePending() && (rc = Run(st.eraseAll)) != SQLITE_DONE) return rc;
    for (const detail::PrefsCache::Node* n : s.cache.Dirty()) {
        const std::string& key = n->first;
        const PrefEntry& e = n->second;
        sqlite3_stmt* stmt = e.present ? st.upsert : st.erase;
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (e.present) {
            sqlite3_bind_int(stmt, 2, int(e.type));
            switch (e.type) {
                case PrefType::Int: sqlite3_bind_int(stmt, 3, e.intValue); break;
                case PrefType::Float: sqlite3_bind_double(stmt, 3, double(e.floatValue)); break;
                case PrefType::String:
                    sqlite3_bind_text(stmt, 3, e.stringValue.data(), int(e.stringValue.size()), SQLITE_STATIC);
                    break;
            }
        }
        rc = Run(stmt);
        if (rc != SQLITE_DONE) return rc;
    }
    return Run(st.commit);
}

// One transaction for everything changed since the last commit. On failure
// nothing is marked committed, so the next call writes it all again.
bool Commit(Store& s) {
    if (!s.db || !s.cache.HasChanges()) return true;
    int rc = WriteChanges(s);
    if (rc != SQLITE_DONE) {
        std::string message = sqlite3_errmsg(s.db);
        RollBackIfOpen(s);
        if (CheckpointMayHelp(rc)) {
            Checkpoint(s);
            rc = WriteChanges(s);
            if (rc != SQLITE_DONE) {
                message = sqlite3_errmsg(s.db);
                RollBackIfOpen(s);
            }
        }
        if (rc != SQLITE_DONE) {
            // Retried every frame: log once per failure streak, not 60 times a second.
            if (!s.saveFailing) {
                std::string reason = Concat("PlayerPrefs: cannot save to ", s.path, ": ", message,
                                            "; changes are kept in memory and retried");
                Log::Error(reason);
                SetSaveFailing(s, true, reason);
            }
            return false;
        }
    }
    s.cache.MarkCommitted();
    if (PageCount(s) > s.filePages) Checkpoint(s);
    if (s.saveFailing) {
        Log::Info(Concat("PlayerPrefs: saving to ", s.path, " works again"));
        SetSaveFailing(s, false, "");
    }
    return true;
}

// Last in the frame: after the destroys and a scene load, whose OnDestroy
// and Awake may still write.
const bool commitSystem = Engine::AddSystem(SystemPhase::FrameEnd, &PlayerPrefs::CommitFrame);

}  // namespace

namespace {

// What opening the store file came to.
enum class Opened { Ok, ReadOnly, Damaged, Failed };

struct OpenFile {
    sqlite3* db = nullptr;
    Statements st;
    std::vector<std::pair<std::string, PrefEntry>> rows;
    std::string message, journal;

    void Discard() {
        st.FinalizeAll();
        sqlite3_close_v2(db);  // never touch the file further: it may hold the player's data
        db = nullptr;
    }
};

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Opened OpenReadWrite(const std::string& path, OpenFile& f) {
    int rc = sqlite3_open_v2(path.c_str(), &f.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        f.message = f.db ? sqlite3_errmsg(f.db) : sqlite3_errstr(rc);
        return Opened::Failed;
    }
    sqlite3_busy_timeout(f.db, kBusyTimeoutMs);
    // SQLite falls back to read-only for a write-protected file without
    // saying so; every commit would then fail.
    if (sqlite3_db_readonly(f.db, "main") == 1) {
        f.message = sqlite3_errstr(SQLITE_READONLY);
        return Opened::ReadOnly;
    }
    std::string check;
    const std::string limits = Concat("PRAGMA journal_size_limit=", kLogSizeLimit,
                                      "; PRAGMA wal_autocheckpoint=", kCheckpointPages);
    Statements& st = f.st;
    bool ok = QueryText(f.db, "PRAGMA journal_mode=WAL", f.journal) &&
              sqlite3_exec(f.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(f.db, limits.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(f.db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK &&
              QueryText(f.db, "PRAGMA quick_check", check);
    if (!ok) {
        f.message = sqlite3_errmsg(f.db);
        return IsDamage(sqlite3_extended_errcode(f.db)) ? Opened::Damaged : Opened::Failed;
    }
    if (check != "ok") {
        f.message = Concat(sqlite3_errstr(SQLITE_CORRUPT), " (", check, ")");
        ReadAll(f.db, f.rows);  // what can still be read goes with it
        return Opened::Damaged;
    }
    ok = Prepare(f.db, "BEGIN IMMEDIATE", &st.begin) && Prepare(f.db, "COMMIT", &st.commit) &&
         Prepare(f.db, "ROLLBACK", &st.rollback) &&
         Prepare(f.db,
                 "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 &st.upsert) &&
         Prepare(f.db, "DELETE FROM prefs WHERE key = ?1", &st.erase) &&
         Prepare(f.db, "DELETE FROM prefs", &st.eraseAll) && Prepare(f.db, "PRAGMA page_count", &st.pageCount) &&
         ReadAll(f.db, f.rows);
    if (!ok) {
        f.message = sqlite3_errmsg(f.db);
        return IsDamage(sqlite3_extended_errcode(f.db)) ? Opened::Damaged : Opened::Failed;
    }
    return Opened::Ok;
}

// A write-protected store is still read: the player's progress shows, only
// saving is off. A store in WAL mode without its shared-memory file can
// only be read as immutable.
bool ReadReadOnly(const std::string& path, std::vector<std::pair<std::string, PrefEntry>>& rows) {
    // The path inside a URI: the characters the URI form gives a meaning.
    std::string escaped;
    for (char c : path) {
        if (c == '%') escaped += "%25";
        else if (c == '?') escaped += "%3f";
        else if (c == '#') escaped += "%23";
        else escaped += c;
    }
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = Concat("file:", escaped, mode);
        bool ok = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
        rows.clear();
        ok = ok && ReadAll(db, rows);
        sqlite3_close_v2(db);
        if (ok) return true;
    }
    return false;
}

void Attach(Store& s, const std::string& path, OpenFile& f) {
    if (f.journal != "wal")
        Log::Warning(Concat("PlayerPrefs: ", path, " uses journal mode ", f.journal, " instead of wal"));
    s.db = f.db;
    s.stmts = f.st;
    s.path = path;
    s.filePages = 0;
    Checkpoint(s);  // a log left by a killed run goes into the file now
}

void MemoryOnly(Store& s, const std::string& reason) {
    Log::Error(reason);
    SetSaveFailing(s, true, reason);
}

}  // namespace

bool PlayerPrefs::Open(const std::string& path) {
    Store& s = TheStore();
    if (s.db) Close();

    OpenFile f;
    const Opened opened = OpenReadWrite(path, f);
    if (opened == Opened::Ok) {
        Attach(s, path, f);
        for (auto& [key, entry] : f.rows) s.cache.Load(std::move(key), entry);
        SetSaveFailing(s, false, "");
        return true;
    }
    f.Discard();

    if (opened == Opened::ReadOnly) {
        std::vector<std::pair<std::string, PrefEntry>> rows;
        const bool read = ReadReadOnly(path, rows);
        for (auto& [key, entry] : rows) s.cache.Load(std::move(key), entry);
        MemoryOnly(s, Concat("PlayerPrefs: ", path, " is read-only: ",
                             read ? Concat("its ", rows.size(), " values are read") : std::string("it cannot be read"),
                             "; saving is off, changes are kept in memory only"));
        return false;
    }

    if (opened == Opened::Damaged) {
        // Not a database (or a damaged one): kept aside whole, and a fresh
        // store takes what could still be read, as the record files do.
        const std::string aside = Files::SetAside(path);
        if (!aside.empty()) {
            // The log belongs to the damaged file; the index is rebuilt.
            if (Files::Exists(path + "-wal")) std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
            Files::Delete(path + "-shm");
            Log::Error(Concat("PlayerPrefs: ", path, ": ", f.message, "; kept as ", aside, ", a fresh store is made",
                              f.rows.empty() ? std::string() : Concat(" with the ", f.rows.size(), " values read")));
            OpenFile fresh;
            if (OpenReadWrite(path, fresh) == Opened::Ok) {
                Attach(s, path, fresh);
                for (auto& [key, entry] : fresh.rows) s.cache.Load(std::move(key), entry);
                // Written to the fresh file with the next commit; what was
                // set before opening is newer and stays.
                for (auto& [key, entry] : f.rows) {
                    if (s.cache.Find(key)) continue;
                    switch (entry.type) {
                        case PrefType::Int: s.cache.SetInt(key, entry.intValue); break;
                        case PrefType::Float: s.cache.SetFloat(key, entry.floatValue); break;
                        case PrefType::String: s.cache.SetString(key, entry.stringValue); break;
                    }
                }
                SetSaveFailing(s, false, "");
                return true;
            }
            fresh.Discard();
            f.message = fresh.message;
        }
    }
    for (auto& [key, entry] : f.rows) s.cache.Load(std::move(key), entry);
    MemoryOnly(s, Concat("PlayerPrefs: cannot open ", path, ": ", f.message, "; preferences are kept in memory only"));
    return false;
}

void PlayerPrefs::Close() {
    Store& s = TheStore();
    if (s.db) {
        if (!Commit(s)) Log::Error(Concat("PlayerPrefs: closing ", s.path, " with unsaved changes; they are lost"));
        CloseFile(s);
    }
    s.cache.Reset();
    s.saveFailing = false;
}

bool PlayerPrefs::IsOpen() { return TheStore().db != nullptr; }

void PlayerPrefs::SetInt(const std::string& key, int32_t value) { TheStore().cache.SetInt(key, value); }

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    const PrefEntry* e = TheStore().cache.Find(key);
    return e && e->type == PrefType::Int ? e->intValue : defaultValue;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) { TheStore().cache.SetFloat(key, value); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const PrefEntry* e = TheStore().cache.Find(key);
    return e && e->type == PrefType::Float ? e->floatValue : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    TheStore().cache.SetString(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const PrefEntry* e = TheStore().cache.Find(key);
    return e && e->type == PrefType::String ? e->stringValue : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) { return TheStore().cache.Find(key) != nullptr; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = TheStore();
    s.cache.Delete(key, /*rememberUnknown=*/s.db == nullptr);
}

void PlayerPrefs::DeleteAll() { TheStore().cache.DeleteAll(); }

void PlayerPrefs::Save() { Commit(TheStore()); }

void PlayerPrefs::CommitFrame() { Commit(TheStore()); }

int PlayerPrefs::AddSaveListener(SaveListener listener) {
    Store& s = TheStore();
    int id = s.nextListenerId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void PlayerPrefs::RemoveSaveListener(int id) {
    std::erase_if(TheStore().listeners, [id](const auto& p) { return p.first == id; });
}

bool PlayerPrefs::IsSaveFailing() { return TheStore().saveFailing; }

}  // namespace engine

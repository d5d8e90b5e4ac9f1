#pragma once
// SQLite engine of the store: one file in WAL mode behind one connection.
// Requests of this process take turns on a mutex (SQLite lets one writer in
// at a time anyway, and waiting on a mutex beats its sleeping busy handler);
// another process on the same file waits through the busy timeout.
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace morvelith::server {

class SqliteStore final : public Store {
public:
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void Transact(const std::function<void(StoreSession&)>& work) override;
    std::string Describe() const override { return "SQLite " + path_; }

private:
    class Session;
    void Close();
    void Exec(const char* sql);
    bool HasColumn(const char* table, const char* column);
    sqlite3_stmt* Prepare(const char* sql);
    // The route families' statements, prepared once each.
    sqlite3_stmt* Cached(std::string_view sql);
    [[noreturn]] void Fail(const char* what, int rc);

    std::string path_;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* byId_ = nullptr;
    sqlite3_stmt* byDevice_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
    sqlite3_stmt* saveReferrer_ = nullptr;
    sqlite3_stmt* findReferrer_ = nullptr;
    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    std::unordered_map<std::string, sqlite3_stmt*, Hash, std::equal_to<>> cached_;
};

}  // namespace morvelith::server

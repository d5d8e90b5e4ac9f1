#pragma once
// PostgreSQL engine of the store, for several server processes on one
// database. Each request borrows one connection of a small pool and runs one
// READ COMMITTED transaction; claims read their player row FOR UPDATE, so
// concurrent claims of one player, from any process, run one after another
// and see each other's result.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Store.h"

struct pg_conn;

namespace morvelith::server {

class PostgresStore final : public Store {
public:
    explicit PostgresStore(std::string url);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    void Transact(const std::function<void(StoreSession&)>& work) override;
    std::string Describe() const override { return description_; }

private:
    class Session;
    pg_conn* Connect();
    pg_conn* Acquire();
    void Release(pg_conn* conn);

    std::string url_;
    std::string description_;
    std::mutex mutex_;
    std::vector<pg_conn*> idle_;
};

}  // namespace morvelith::server

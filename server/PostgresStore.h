#pragma once
// PostgreSQL engine of the store, for several server processes on one
// database. Each request borrows one connection of a bounded pool (a
// request that finds every connection busy waits, then is refused as busy)
// and runs one READ COMMITTED transaction; claims read their player row FOR
// UPDATE, so concurrent claims of one player, from any process, run one
// after another and see each other's result.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Store.h"

struct pg_conn;

namespace morvelith::server {

class PostgresStore final : public Store {
public:
    PostgresStore(std::string url, int poolSize);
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
    void Close(pg_conn* conn);  // a connection given up: frees its place in the pool

    std::string url_;
    std::string description_;
    int poolSize_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<pg_conn*> idle_;
    int open_ = 0;  // connections made and not yet closed, idle or lent
};

}  // namespace morvelith::server

#pragma once
// The server's state behind one interface with two engines: an SQLite file
// in the data folder, or PostgreSQL for several server processes on one
// database. A request is one call of Transact: everything it reads and writes
// commits together or not at all, and a player row read with lock=true stays
// locked against every other transaction, in this process or another, until
// then. Amounts are integer minor units.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/Sql.h"

namespace morvelith::server {

struct PlayerRecord {
    int64_t id = 0;
    std::string deviceKey;       // SHA-256 of the device id, hex; never the id itself
    int country = 0;
    int64_t gold = 0;
    int64_t cash = 0;            // minor units of the player's currency
    int64_t pendingPass = 0;     // level-pass money offered and not yet claimed
    int64_t passesDrawn = 0;     // level-pass amounts offered so far
    int64_t passesPaid = 0;
    int64_t giftsPaid = 0;       // pass gifts paid so far
    int64_t createdMs = 0;       // the first contact: the pace of the pass gifts counts from here
    int64_t updatedMs = 0;
    int64_t passDrawnMs = 0;     // when the last level-pass amount was drawn
    int64_t day = 0;             // the server day (UTC) the two counters below belong to
    int64_t moneyToday = 0;      // money paid that day, minor units
    int64_t goldToday = 0;       // gold paid that day

    bool operator==(const PlayerRecord&) const = default;
};

struct StoreError : std::runtime_error {
    StoreError(const std::string& what, bool retryable) : std::runtime_error(what), retryable(retryable) {}
    bool retryable;  // a lost race (busy file, serialization, deadlock): the whole transaction may run again
};

class StoreSession {
public:
    virtual ~StoreSession() = default;
    virtual std::optional<PlayerRecord> FindPlayerById(int64_t id, bool lock) = 0;
    virtual std::optional<PlayerRecord> FindPlayerByDevice(const std::string& deviceKey, bool lock) = 0;
    // The device's player, created from `fresh` (its id ignored) when there is
    // none yet; always returned locked. Two racing creators get one row.
    virtual PlayerRecord FindOrCreatePlayer(const PlayerRecord& fresh) = 0;
    // Writes every field but id and deviceKey.
    virtual void SavePlayer(const PlayerRecord& player) = 0;
    // The install referrer the player's app reported; a later one replaces it.
    virtual void SaveInstallReferrer(int64_t playerId, const std::string& referrer, int64_t nowMs) = 0;
    virtual std::optional<std::string> FindInstallReferrer(int64_t playerId) = 0;

    // Portable SQL on the route families' own tables (server/Sql.h): the
    // rows a statement returns, and the rows a statement changed.
    virtual SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
    virtual int64_t Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
};

class Store {
public:
    virtual ~Store() = default;
    // Runs `work` in one transaction and commits when it returns. An exception
    // from `work` rolls back and propagates; a retryable StoreError from the
    // engine reruns `work` a few times before it propagates.
    virtual void Transact(const std::function<void(StoreSession&)>& work) = 0;
    // What the log may say about the store (never a password).
    virtual std::string Describe() const = 0;

    // "postgresql://..." or "postgres://..." opens PostgreSQL, with at most
    // `pgPool` connections; anything else is an SQLite file path. Creates
    // the schema when missing and adds what a store made by an earlier
    // version lacks.
    static constexpr int kDefaultPgPool = 20;  // four processes fit PostgreSQL's default 100 connections
    static std::unique_ptr<Store> Open(const std::string& location, int pgPool = kDefaultPgPool);
};

}  // namespace morvelith::server

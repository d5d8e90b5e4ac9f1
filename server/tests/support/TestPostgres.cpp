/*
 * Gives each object its own PostgreSQL database by sending single SQL statements to the cluster
 * named in the environment. Each statement opens and closes its own connection, and a failure
 * becomes an exception, which the destructor swallows.
 */
#include "server/tests/support/TestPostgres.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace morvelith::server::testing {
namespace {

std::string WithDatabase(const std::string& url, const std::string& db) {
    size_t hostStart = url.find("://");
    size_t slash = url.find('/', hostStart == std::string::npos ? 0 : hostStart + 3);
    return (slash == std::string::npos ? url : url.substr(0, slash)) + "/" + db;
}

// Runs `sql` on the cluster's own database; the first value of its answer.
std::string Run(const std::string& sql) {
    PGconn* c = PQconnectdb(TestPostgresUrl()->c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("test cluster: " + msg);
    }
    PGresult* r = PQexec(c, sql.c_str());
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    // Message and value are copied before PQclear frees the memory behind them.
    std::string msg = PQresultErrorMessage(r);
    std::string value = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error("test cluster: " + sql + ": " + msg);
    return value;
}

}  // namespace

std::optional<std::string> TestPostgresUrl() {
    const char* url = std::getenv("MORVELITH_TEST_PG");
    if (!url || !*url) return std::nullopt;
    return std::string(url);
}

TestDatabase::TestDatabase() {
    static std::atomic<int> counter{0};
    // The process id separates parallel test programs, the counter objects within one:
    // morvelith_t812_0, then morvelith_t812_1.
    name_ = "morvelith_t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    Run("CREATE DATABASE " + name_);
    url_ = WithDatabase(*TestPostgresUrl(), name_);
}

int TestDatabase::Connections() const {
    // Run connects to the cluster's own database, so it does not count itself.
    return std::stoi(Run("SELECT count(*) FROM pg_stat_activity WHERE datname = '" + name_ + "'"));
}

TestDatabase::~TestDatabase() {
    try {
        // FORCE ends sessions still open, which would otherwise make the drop fail.
        Run("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (...) {
    }
}

}  // namespace morvelith::server::testing

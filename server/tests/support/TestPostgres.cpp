/*
 * Creates and drops databases on the test cluster with single SQL statements, each sent by Run
 * over a connection of its own. TestDatabase needs the cluster address to be set, since both Run
 * and its constructor dereference it unchecked.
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

void Run(const std::string& sql) {
    PGconn* c = PQconnectdb(TestPostgresUrl()->c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("test cluster: " + msg);
    }
    PGresult* r = PQexec(c, sql.c_str());
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    std::string msg = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error("test cluster: " + sql + ": " + msg);
}

}  // namespace

std::optional<std::string> TestPostgresUrl() {
    const char* url = std::getenv("MORVELITH_TEST_PG");
    if (!url || !*url) return std::nullopt;
    return std::string(url);
}

TestDatabase::TestDatabase() {
    static std::atomic<int> counter{0};
    // The process id separates parallel test programs, the counter the databases within one.
    name_ = "morvelith_t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    Run("CREATE DATABASE " + name_);
    url_ = WithDatabase(*TestPostgresUrl(), name_);
}

TestDatabase::~TestDatabase() {
    try {
        // FORCE ends sessions still connected, which would otherwise make the drop fail.
        Run("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (...) {
    }
}

}  // namespace morvelith::server::testing

#pragma once
// The throw-away PostgreSQL cluster that scripts/test.sh starts and names in
// MORVELITH_TEST_PG. Each TestDatabase is a fresh database on it, dropped
// with the object, so tests running in parallel never share tables.
#include <optional>
#include <string>

namespace morvelith::server::testing {

std::optional<std::string> TestPostgresUrl();

class TestDatabase {
public:
    TestDatabase();  // requires TestPostgresUrl()
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    const std::string& Url() const { return url_; }
    // Connections open to this database now, from every client.
    int Connections() const;

private:
    std::string name_;
    std::string url_;
};

}  // namespace morvelith::server::testing

// Skips the current test when no cluster was started (a developer running
// the test program by hand).
#define MORVELITH_REQUIRE_POSTGRES()                                                   \
    do {                                                                               \
        if (!::morvelith::server::testing::TestPostgresUrl())                          \
            GTEST_SKIP() << "MORVELITH_TEST_PG not set: no PostgreSQL cluster to use"; \
    } while (0)

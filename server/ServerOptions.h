#pragma once
// Command line of morvelith-server.
#include <optional>
#include <string>

#include "server/Store.h"

namespace morvelith::server {

struct ServerOptions {
    static constexpr int kDefaultPort = 47443;

    std::string dataDir;
    int port = kDefaultPort;       // 0: any free port, printed on the first stdout line
    std::string bind = "127.0.0.1";
    bool http = false;
    std::string db;                // empty: SQLite in the data folder
    bool debug = false;
    int threads = 0;               // store work; 0: 2 on SQLite (one writer at a time), 8 on PostgreSQL
    int ioThreads = 0;             // network; 0: one per core it may run on, at most 4
    int dbPool = Store::kDefaultPgPool;  // PostgreSQL connections at most
    int headerTimeoutMs = 10'000;  // a request's whole header, from its first byte
    int bodyTimeoutMs = 10'000;    // its whole body
    int idleTimeoutMs = 5'000;     // a kept-alive connection between requests
    int maxConnections = 4096;     // beyond, the idlest are closed
    int maxRequests = 10'000;      // per connection, then it is closed
    bool proxyProtocol = false;    // connections open with a PROXY line (a balancer's)
    std::string publicUrl;         // the address the served document names; empty: its own
    std::string defaultGameConfig;    // copied into a new data folder
    std::string defaultServerConfig;

    // Empty error text on success; `help` is set for --help.
    static std::optional<ServerOptions> Parse(int argc, char** argv, std::string& error, bool& help);
    static std::string Usage();
    // Loopback literals only: 127.0.0.0/8, ::1, and "localhost" (127.0.0.1).
    static std::optional<std::string> LoopbackAddress(const std::string& host);
};

}  // namespace morvelith::server

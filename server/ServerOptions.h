#pragma once
// Command line of morvelith-server.
#include <optional>
#include <string>

namespace morvelith::server {

struct ServerOptions {
    static constexpr int kDefaultPort = 47443;

    std::string dataDir;
    int port = kDefaultPort;       // 0: any free port, printed on the first stdout line
    std::string bind = "127.0.0.1";
    bool http = false;
    std::string db;                // empty: SQLite in the data folder
    bool debug = false;
    int threads = 16;
    std::string defaultGameConfig;    // copied into a new data folder
    std::string defaultServerConfig;

    // Empty error text on success; `help` is set for --help.
    static std::optional<ServerOptions> Parse(int argc, char** argv, std::string& error, bool& help);
    static std::string Usage();
    // Loopback literals only: 127.0.0.0/8, ::1, and "localhost" (127.0.0.1).
    static std::optional<std::string> LoopbackAddress(const std::string& host);
};

}  // namespace morvelith::server

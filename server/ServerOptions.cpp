#include "server/ServerOptions.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace morvelith::server {
namespace {

std::optional<int> Number(const std::string& text, int lo, int hi) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// "https://host:port" (or http), nothing after the port: the served
// document hands it to every game as is.
bool PublicUrl(const std::string& url) {
    size_t rest = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
    if (rest == 0 || url.size() == rest || url.size() > 200) return false;
    for (size_t i = rest; i < url.size(); ++i) {
        char c = url[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> ServerOptions::LoopbackAddress(const std::string& host) {
    if (host == "localhost") return std::string("127.0.0.1");
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127 ? std::optional<std::string>(host) : std::nullopt;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0 ? std::optional<std::string>("::1") : std::nullopt;
    return std::nullopt;
}

std::string ServerOptions::Usage() {
    return "usage: morvelith-server --data-dir DIR [--port N] [--bind ADDR] [--http] [--db postgresql://...]\n"
           "                        [--db-pool N] [--debug] [--threads N] [--io-threads N]\n"
           "                        [--header-timeout S] [--body-timeout S] [--idle-timeout S]\n"
           "                        [--max-connections N] [--max-requests N] [--proxy-protocol] [--public-url URL]\n"
           "                        [--default-game-config FILE] [--default-server-config FILE]\n"
           "\n"
           "The local development game server of Morvelith.\n"
           "\n"
           "  --data-dir DIR   its folder: CA and server certificate, GameConfig.json,\n"
           "                   server-config.json (its rules) and the SQLite store;\n"
           "                   created with defaults on first start\n"
           "  --port N         TCP port (default 47443); 0 picks a free one. The first line on\n"
           "                   stdout is \"morvelith-server listening on <base address>\"\n"
           "  --bind ADDR      a loopback address only: 127.0.0.1 (default), another\n"
           "                   127.x.y.z, ::1 or localhost; the server never listens beyond\n"
           "                   this machine, and its certificate names the address\n"
           "  --http           plain HTTP instead of HTTPS\n"
           "  --db URL         keep the state in PostgreSQL (postgresql://user:pass@host/db)\n"
           "                   instead of DIR/morvelith.sqlite\n"
           "  --db-pool N      PostgreSQL connections at most (default 20: four processes fit\n"
           "                   PostgreSQL's default max_connections of 100)\n"
           "  --debug          fault injection (POST /debug/fault) and a clock that can be\n"
           "                   moved forward (POST /debug/clock)\n"
           "  --threads N      threads for the store's work (default 2 on SQLite, which takes\n"
           "                   one writer at a time, 8 on PostgreSQL)\n"
           "  --io-threads N   network threads (default: one per core, at most 4)\n"
           "  --header-timeout S  a request's header must be whole S seconds after its\n"
           "                   first byte (default 10); --body-timeout S the same for its\n"
           "                   body (10); --idle-timeout S closes a kept-alive connection\n"
           "                   that sends nothing for S seconds (5)\n"
           "  --max-connections N  open connections at most (default 4096); beyond, the\n"
           "                   idlest are closed\n"
           "  --max-requests N requests per connection, then it is closed (default 10000)\n"
           "  --proxy-protocol every connection starts with a PROXY line (HAProxy's send-proxy)\n"
           "                   naming the client, whose address the new-player limit counts\n"
           "  --public-url URL the address the served configuration document names (a\n"
           "                   balancer's, https://host:port); by default the server's own\n"
           "  --default-game-config FILE    document copied to DIR/GameConfig.json when missing\n"
           "  --default-server-config FILE  rules copied to DIR/server-config.json when missing\n";
}

std::optional<ServerOptions> ServerOptions::Parse(int argc, char** argv, std::string& error, bool& help) {
    ServerOptions o;
    help = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            help = true;
            return o;
        } else if (a == "--http") {
            o.http = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--proxy-protocol") {
            o.proxyProtocol = true;
        } else if (a == "--data-dir" || a == "--port" || a == "--bind" || a == "--db" || a == "--threads" ||
                   a == "--default-game-config" || a == "--default-server-config" || a == "--db-pool" ||
                   a == "--io-threads" || a == "--header-timeout" || a == "--body-timeout" ||
                   a == "--idle-timeout" || a == "--max-connections" || a == "--max-requests" ||
                   a == "--public-url") {
            auto v = value();
            if (!v) return std::nullopt;
            if (a == "--data-dir") {
                o.dataDir = *v;
            } else if (a == "--port") {
                auto n = Number(*v, 0, 65535);
                if (!n) return error = "--port takes 0..65535", std::nullopt;
                o.port = *n;
            } else if (a == "--bind") {
                auto addr = LoopbackAddress(*v);
                if (!addr) return error = "--bind takes a loopback address (127.x.y.z, ::1, localhost)", std::nullopt;
                o.bind = *addr;
            } else if (a == "--db") {
                if (v->rfind("postgresql://", 0) != 0 && v->rfind("postgres://", 0) != 0)
                    return error = "--db takes a postgresql:// address", std::nullopt;
                o.db = *v;
            } else if (a == "--threads" || a == "--io-threads" || a == "--db-pool") {
                auto n = Number(*v, 1, 256);
                if (!n) return error = a + " takes 1..256", std::nullopt;
                (a == "--threads" ? o.threads : a == "--io-threads" ? o.ioThreads : o.dbPool) = *n;
            } else if (a == "--header-timeout" || a == "--body-timeout" || a == "--idle-timeout") {
                auto n = Number(*v, 1, 3600);
                if (!n) return error = a + " takes 1..3600 seconds", std::nullopt;
                (a == "--header-timeout" ? o.headerTimeoutMs : a == "--body-timeout" ? o.bodyTimeoutMs
                                                                                      : o.idleTimeoutMs) = *n * 1000;
            } else if (a == "--max-connections") {
                auto n = Number(*v, 1, 1'000'000);
                if (!n) return error = "--max-connections takes 1..1000000", std::nullopt;
                o.maxConnections = *n;
            } else if (a == "--max-requests") {
                auto n = Number(*v, 1, 1'000'000'000);
                if (!n) return error = "--max-requests takes 1..1000000000", std::nullopt;
                o.maxRequests = *n;
            } else if (a == "--public-url") {
                if (!PublicUrl(*v)) return error = "--public-url takes http:// or https:// and host[:port]", std::nullopt;
                o.publicUrl = *v;
            } else if (a == "--default-game-config") {
                o.defaultGameConfig = *v;
            } else {
                o.defaultServerConfig = *v;
            }
        } else {
            error = "unknown argument " + a;
            return std::nullopt;
        }
    }
    if (o.threads == 0) o.threads = o.db.empty() ? 2 : std::min(8, o.dbPool);
    if (o.dataDir.empty()) {
        error = "--data-dir is required";
        return std::nullopt;
    }
    return o;
}

}  // namespace morvelith::server

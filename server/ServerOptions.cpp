#include "server/ServerOptions.h"

#include <arpa/inet.h>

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
           "                        [--debug] [--threads N]\n"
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
           "                   this machine\n"
           "  --http           plain HTTP instead of HTTPS\n"
           "  --db URL         keep the state in PostgreSQL (postgresql://user:pass@host/db)\n"
           "                   instead of DIR/morvelith.sqlite\n"
           "  --debug          fault injection (POST /debug/fault) and a clock that can be\n"
           "                   moved forward (POST /debug/clock)\n"
           "  --threads N      request threads (default 16)\n"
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
        } else if (a == "--data-dir" || a == "--port" || a == "--bind" || a == "--db" || a == "--threads" ||
                   a == "--default-game-config" || a == "--default-server-config") {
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
            } else if (a == "--threads") {
                auto n = Number(*v, 1, 256);
                if (!n) return error = "--threads takes 1..256", std::nullopt;
                o.threads = *n;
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
    if (o.dataDir.empty()) {
        error = "--data-dir is required";
        return std::nullopt;
    }
    return o;
}

}  // namespace morvelith::server

#pragma once
// One line of the server's route table (server/routes/RouteTable.cpp): the
// method and path a client sends, the schemas of its request body and of
// its reply, and its handler. How to add a route: see the README.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/routes/Schema.h"

namespace morvelith::server {

class StoreSession;
struct PlayerCall;
struct ServerCall;

// A request as the front end hands it over, free of the HTTP library.
struct HttpRequest {
    std::string method;
    std::string target;                      // as sent, query included
    std::string body;
    std::optional<std::string> deviceUdid;   // header "deviceudid"
    std::optional<std::string> gamePackage;  // header "gamePackage"
    std::string peer;                        // the client's address (behind a balancer: from its PROXY line)
    bool loopback = false;                   // the connection itself comes from this machine
    std::string host;                        // header "Host", as sent
};

struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    bool noStore = false;  // "Cache-Control: no-store"
    std::vector<std::pair<std::string, std::string>> headers;  // more header lines, name and value
    // For the request log line.
    int64_t playerId = 0;
    std::string device = "-";
    std::string logResult;
};

// Bodies are held whole, so every route has a limit, enforced while reading.
constexpr size_t kBodyLimit = 64 * 1024;
constexpr size_t kLargeBodyLimit = 1024 * 1024;  // the most any route may take

struct Route {
    // A player's request: checked against `request`, run in one store
    // transaction; answers its reply members (null: an empty body) or
    // throws a Refusal, answered as a notice.
    using PlayerHandler = nlohmann::ordered_json (*)(StoreSession&, PlayerCall&);
    // Everything else: the configuration document, health, debug.
    using ServerHandler = HttpReply (*)(ServerCall&);

    std::string_view method;          // "GET" or "POST"
    std::string_view path;            // one leading slash; "//b/game/pass" is routed as "/b/game/pass"
    const Schema* request = nullptr;  // the body's members (POST)
    const Schema* reply = nullptr;    // what a player route answers
    PlayerHandler player = nullptr;   // a player route; with neither handler it answers "not available yet"
    ServerHandler server = nullptr;
    size_t bodyLimit = kBodyLimit;
    bool debugOnly = false;           // with --debug only, from loopback only
};

}  // namespace morvelith::server

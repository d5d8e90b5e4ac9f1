#pragma once
// The game protocol without the HTTP around it: one call per player route
// of the route table, from the path, the two headers, the client's address
// and the raw body to the status and body of the reply. Every request is
// checked against its route's schema before it reaches the store, runs as
// one store transaction, and is refused with a notice ("TIPS:" + text) that
// changes nothing when it is malformed, names a player of another device,
// or asks for more than the rules' limits allow.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/NewPlayerGate.h"
#include "server/ServerClock.h"
#include "server/ServerRules.h"
#include "server/Store.h"
#include "server/routes/Route.h"

namespace morvelith::server {

struct ServiceRequest {
    std::string path;                       // as received; normalised inside
    std::string_view body;
    std::optional<std::string> deviceUdid;  // header "deviceudid"
    std::optional<std::string> gamePackage; // header "gamePackage"
    std::string address;                    // the client's, for the new-player bucket
};

struct ServiceReply {
    int status = 200;
    std::string body;
    int64_t playerId = 0;   // 0 when no player was resolved
    std::string logResult;  // "ok", "notice: ...", "not found", "store error"
};

class GameService {
public:
    // Notice texts, after "TIPS:".
    static constexpr const char* kNotAvailable = "not available yet";
    static constexpr const char* kNoDevice = "missing device id";
    static constexpr const char* kLongDevice = "device id too long";
    static constexpr const char* kUnknownPlayer = "unknown player";
    static constexpr const char* kInvalidBody = "invalid request body";
    static constexpr const char* kBalanceLimit = "balance limit reached";
    static constexpr const char* kBusy = "server busy, try again";
    // Refusals of the rules' limits.
    static constexpr const char* kPassCooldown = "no new level reward yet, try again later";
    static constexpr const char* kAheadOfPace = "level gift not reached yet";
    static constexpr const char* kDailyMoneyLimit = "daily money limit reached";
    static constexpr const char* kDailyGoldLimit = "daily gold limit reached";
    static constexpr const char* kTooManyNewPlayers = "too many new players from this address, try again later";

    GameService(Store& store, const ServerRules& rules, const ServerClock& clock);

    // A POST to any path: routed through the route table (404 for a path
    // that is not a player route).
    ServiceReply HandlePost(const ServiceRequest& request);
    // A request of a player route.
    ServiceReply Run(const Route& route, const ServiceRequest& request);

    // One leading slash, whatever the client joined: "//b/shop" -> "/b/shop".
    static std::string NormalizePath(std::string_view path);
    // SHA-256 of a device id as hex: the key the store keeps, and whose first
    // eight characters the request log may show.
    static std::string DeviceKey(std::string_view deviceUdid);
    static std::string Notice(std::string_view text) { return "TIPS:" + std::string(text); }

private:
    Store& store_;
    const ServerRules& rules_;
    const ServerClock& clock_;
    NewPlayerGate gate_;
};

}  // namespace morvelith::server

#pragma once
// The game-server protocol without the HTTP around it: one call per POST,
// from the path, the two headers and the raw body to the status and body of
// the reply. Every request is checked before it reaches the store, runs as
// one store transaction, and is refused with a notice ("TIPS:" + text) that
// changes nothing when it is malformed or names a player of another device.
// The login and the catalogue ask for the device's own player, whatever id
// the app sends, so an app whose id the store no longer holds logs in again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/ServerClock.h"
#include "server/ServerRules.h"
#include "server/Store.h"

namespace morvelith::server {

struct ServiceRequest {
    std::string path;                       // as received; normalised inside
    std::string_view body;
    std::optional<std::string> deviceUdid;  // header "deviceudid"
    std::optional<std::string> gamePackage; // header "gamePackage"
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
    static constexpr const char* kUnknownPlayer = "unknown player";
    static constexpr const char* kInvalidBody = "invalid request body";
    static constexpr const char* kBalanceLimit = "balance limit reached";
    static constexpr const char* kBusy = "server busy, try again";

    GameService(Store& store, const ServerRules& rules, const ServerClock& clock);

    ServiceReply HandlePost(const ServiceRequest& request);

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
};

}  // namespace morvelith::server

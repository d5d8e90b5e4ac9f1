/*
 * Turns a POST into a reply in two stages. HandlePost finds the route, and Run checks the headers,
 * the body's JSON and the route's schema before it opens a store transaction for the route's
 * player function. Failures inside the transaction arrive as exceptions: a Refusal becomes a
 * notice, a StoreError a 503.
 */
#include "server/GameService.h"

#include <openssl/evp.h>

#include "server/routes/Player.h"
#include "server/routes/RouteTable.h"

namespace morvelith::server {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr size_t kMaxString = 256;
constexpr size_t kMaxDeviceId = 128;

ServiceReply NoticeReply(std::string_view text, int64_t playerId = 0) {
    ServiceReply r;
    r.body = GameService::Notice(text);
    r.playerId = playerId;
    r.logResult = "notice: " + std::string(text);
    return r;
}

}  // namespace

// The store, rules and clock are held by reference and must outlive the service. The gate is
// handed its two limits here, once, while Run passes the current rules_ to each call.
GameService::GameService(Store& store, const ServerRules& rules, const ServerClock& clock)
    : store_(store),
      rules_(rules),
      clock_(clock),
      gate_(rules.limits.newPlayerBurst, rules.limits.newPlayersPerHour) {}

std::string GameService::NormalizePath(std::string_view path) { return RoutePath(path); }

std::string GameService::DeviceKey(std::string_view deviceUdid) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(deviceUdid.data(), deviceUdid.size(), digest, &len, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    // Each byte gives two digits, high half first: 0xa7 becomes "a7", so the 32 bytes make 64
    // characters.
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

ServiceReply GameService::HandlePost(const ServiceRequest& request) {
    const Route* route = FindRoute("POST", request.path);
    // Server and debug-only routes get the same 404 as an unknown path.
    if (!route || route->server || route->debugOnly) {
        ServiceReply r;
        r.status = 404;
        r.body = "not found";
        r.logResult = "not found";
        return r;
    }
    return Run(*route, request);
}

ServiceReply GameService::Run(const Route& route, const ServiceRequest& request) {
    if (!route.player) return NoticeReply(kNotAvailable);
    if (!request.deviceUdid || request.deviceUdid->empty()) return NoticeReply(kNoDevice);
    if (request.deviceUdid->size() > kMaxDeviceId) return NoticeReply(kLongDevice);
    if (request.gamePackage && request.gamePackage->size() > kMaxString) return NoticeReply("invalid gamePackage");

    json doc = json::parse(request.body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return NoticeReply(kInvalidBody);
    if (std::string refusal = route.request->Check(doc); !refusal.empty()) return NoticeReply(refusal);

    RequestBody body(*route.request, doc);
    // Declared outside the try block so that the Refusal handler can still log the player the
    // route had resolved before it threw.
    PlayerCall c{rules_, clock_.NowMs(), body, body.Int(kUserId), DeviceKey(*request.deviceUdid), request.address,
                 &gate_, 0, {}};
    try {
        ordered_json reply;
        store_.Transact([&](StoreSession& s) { reply = route.player(s, c); });
        ServiceReply r;
        // Null: a request that expects no reply gets an empty body.
        r.body = reply.is_null() ? std::string() : reply.dump();
        r.playerId = c.playerId;
        r.logResult = c.logNote.empty() ? "ok" : "ok, " + c.logNote;
        return r;
    } catch (const Refusal& refusal) {
        return NoticeReply(refusal.text, c.playerId);
    } catch (const StoreError& e) {
        // Unlike a notice, which keeps status 200, a store failure is marked by its status as
        // well.
        ServiceReply r;
        r.status = 503;
        r.body = Notice(kBusy);
        r.logResult = std::string("store error: ") + e.what();
        return r;
    }
}

}  // namespace morvelith::server

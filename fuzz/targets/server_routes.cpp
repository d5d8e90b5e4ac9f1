// The server's routes: every line of the route table (Routes(), so routes
// added later are reached too) with its request check and handler, over a
// new SQLite store for each input. Each line of the input is one request
// in turn: its first byte chooses the route, its second how it is sent
// (the path as the game writes it with "//", the headers present, from
// loopback or not), then, cut at tabs, what follows the route's path (a
// query, more path), the device id, the Host header, and the body. What
// must hold besides the sanitizers: every answer has a status the server
// gives, a player route's success is a JSON object or empty, a refusal a
// notice, and the log never shows a device id. A line that starts with
// 0xFF sets the country of the players created after it (its next byte),
// so each country's pay types and offers are reached.
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Input.h"
#include "fuzz/support/server/ServerWorld.h"
#include "server/routes/RouteTable.h"

namespace {

using morvelith::server::HttpReply;
using morvelith::server::HttpRequest;
using morvelith::server::Route;

void Check(const Route& route, const HttpReply& r) {
    if (r.status < 200 || r.status > 599) fuzz::Fail("an answer with status " + std::to_string(r.status));
    if (!route.player || r.status != 200 || r.body.empty() || r.body.starts_with("TIPS")) return;
    const auto j = nlohmann::json::parse(r.body, nullptr, false);
    if (!j.is_object()) fuzz::Fail("a player route's answer is not a JSON object: " + r.body.substr(0, 200));
}

}  // namespace

MORVELITH_FUZZ_TARGET(server_routes) {
    fuzz::ServerWorld world;
    const auto routes = morvelith::server::Routes();
    for (std::string_view line : fuzz::Input::Split({reinterpret_cast<const char*>(data), size}, '\n')) {
        fuzz::Input in(reinterpret_cast<const uint8_t*>(line.data()), line.size());
        if (line.starts_with('\xFF')) {
            in.Byte();
            world.rules.newPlayerCountry = static_cast<int>(in.Pick(world.rules.countries.size()));
            continue;
        }
        const Route& route = routes[in.Pick(routes.size())];
        const uint8_t how = in.Byte();
        HttpRequest request;
        request.method = std::string(route.method);
        request.target = (how & 1 ? "/" : "") + std::string(route.path) + std::string(in.Until('\t'));
        const std::string device(in.Until('\t'));
        if (!(how & 2)) request.deviceUdid = device;
        if (!(how & 4)) request.gamePackage = "com.morvelith.game";
        request.loopback = how & 8;
        request.peer = how & 16 ? "::1" : "127.0.0.1";
        request.host = std::string(in.Until('\t'));
        request.body = std::string(in.Rest());
        Check(route, world.Handle(std::move(request)));
    }
    return 0;
}

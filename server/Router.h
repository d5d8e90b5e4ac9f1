#pragma once
// Between the HTTP front end and the route table: finds a request's route,
// runs it (what touches the store or a file on the work pool, the rest at
// once), applies the debug faults, and writes the request's log line:
// method, path, player id, an 8-character hash of the device, status,
// result and microseconds.
#include <functional>
#include <string_view>

#include "server/GameService.h"
#include "server/WorkPool.h"
#include "server/routes/Route.h"
#include "server/routes/ServerCall.h"

namespace morvelith::server {

class Router {
public:
    // `workers` threads for the store; a request that finds a thousand
    // waiting is answered busy at once.
    Router(ServerContext& context, GameService& service, int workers);

    // The most bytes the body of this request may have: its route's limit,
    // the default one for a path that has none.
    size_t BodyLimit(std::string_view method, std::string_view target) const;

    // Answers `request`: `done` is called exactly once, on a pool thread or
    // on this one, unless the pool stops first.
    using Done = std::function<void(HttpReply)>;
    void Handle(HttpRequest request, Done done);

    // Work that started ends; work still waiting is dropped.
    void Stop() { pool_.Stop(); }

private:
    HttpReply Answer(const HttpRequest& request, const Route& route, const std::string& path);

    ServerContext& context_;
    GameService& service_;
    WorkPool pool_;
};

}  // namespace morvelith::server

#pragma once
// What a route that is not a player's request is given: the request and the
// parts of the server beside the store.
#include <atomic>

#include "server/ConfigDocument.h"
#include "server/FaultInjector.h"
#include "server/ServerClock.h"
#include "server/ServerOptions.h"
#include "server/ServerRules.h"
#include "server/Store.h"
#include "server/routes/Route.h"

namespace morvelith::server {

struct ServerContext {
    const ServerOptions& options;
    ServerClock& clock;
    FaultInjector& faults;
    const ConfigDocument* config = nullptr;  // once the server's address is known
    Store* store = nullptr;                  // for routes that keep what they are sent
    const ServerRules* rules = nullptr;
    std::atomic<bool> stopping{false};
};

struct ServerCall {
    const HttpRequest& request;
    ServerContext& server;
};

}  // namespace morvelith::server

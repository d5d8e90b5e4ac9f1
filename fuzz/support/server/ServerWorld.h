// A game server's parts as morvelith-server assembles them, without its
// network: a data folder of its own under the temporary folder (removed
// with the world), the shipped rules and configuration document, an SQLite
// store, the service and the router with one store thread. Its request log
// goes through a check instead of stderr: a line that shows the device id
// of the request in flight is a fault (the log never shows device ids).
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "server/ConfigDocument.h"
#include "server/FaultInjector.h"
#include "server/GameService.h"
#include "server/Router.h"
#include "server/ServerClock.h"
#include "server/ServerOptions.h"
#include "server/ServerRules.h"
#include "server/Store.h"
#include "server/routes/Route.h"
#include "server/routes/ServerCall.h"

namespace fuzz {

class ServerWorld {
public:
    ServerWorld();
    ~ServerWorld();

    // The router's answer, once it has it.
    morvelith::server::HttpReply Handle(morvelith::server::HttpRequest request);

    std::filesystem::path folder;
    morvelith::server::ServerOptions options;
    morvelith::server::ServerRules rules;
    std::unique_ptr<morvelith::server::Store> store;
    morvelith::server::ServerClock clock;
    morvelith::server::FaultInjector faults;
    std::unique_ptr<morvelith::server::GameService> service;
    std::unique_ptr<morvelith::server::ConfigDocument> document;
    std::unique_ptr<morvelith::server::ServerContext> context;
    std::unique_ptr<morvelith::server::Router> router;
};

// Watches the log for the device id `device` while a request runs (empty:
// none); set by Handle, and by the HTTP target around its own requests.
void WatchLogFor(std::string device);

}  // namespace fuzz

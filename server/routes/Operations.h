#pragma once
// The routes around the game protocol: the configuration document the game
// downloads at start, the health check a balancer polls, and with --debug
// the faults and the clock tests move.
#include "server/routes/ServerCall.h"

namespace morvelith::server::operations {

// GET "/config/<cn|en>/GameConfig.json": the document with every variant's
// reward server address pointed at this server.
HttpReply Document(ServerCall& call);
// GET "/health": 200 while the server takes requests, 503 once it stops.
HttpReply Health(ServerCall& call);
// POST "/debug/fault" and "/debug/clock".
HttpReply DebugFault(ServerCall& call);
HttpReply DebugClock(ServerCall& call);

}  // namespace morvelith::server::operations

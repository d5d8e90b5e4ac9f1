#pragma once
// The turn table ("/b/turntable"): its request is known; the route answers
// "not available yet" until it is built.
#include "server/routes/Schema.h"

namespace morvelith::server::turntable {

extern const Schema kTurnTable;

}  // namespace morvelith::server::turntable

#include "server/routes/TurnTable.h"

namespace morvelith::server::turntable {

const Schema kTurnTable = Schema::Request("vesk.CGMessage.B.CGTurnTable", {});

}  // namespace morvelith::server::turntable

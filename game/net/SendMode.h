// The two ways a request travels: regular requests go to the domestic cash
// manager's server and its pump hands out their replies; B requests go to
// the overseas manager's server and its pump.
#pragma once

namespace vesk {

enum class SendMode { Regular, B };

}  // namespace vesk

// `--show-window NAME[:AMOUNT]` (debug): the reward window of that class
// opened once the reward layer has logged in; a claim window offers AMOUNT
// (gold for the coin window, money otherwise), as a reward would.
#pragma once
#include <string>

namespace morvelith {
void StartDebugWindow(const std::string& spec);
}

// `--headless --bot [--levels N]`: the bot plays from level 1 until a level
// is lost or N levels are won, claiming the rewards offered on the way, and
// prints one line per level and a last one with the score and the balances.
#pragma once
#include "app/Options.h"

namespace morvelith {
int RunBot(const Options& options);
}

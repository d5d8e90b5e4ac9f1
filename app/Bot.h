// `--headless --bot [--levels N]`: the bot plays from level 1 until a level
// is lost or N levels are won and prints one line per level.
#pragma once
#include "app/Options.h"

namespace morvelith {
int RunBot(const Options& options);
}

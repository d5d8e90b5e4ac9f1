// The game without a window: fixed 1/60 s frames, no audio device, and the
// last frame drawn offscreen when a screenshot is asked for. Prints what ran.
#pragma once
#include "app/Options.h"

namespace morvelith {
int RunHeadless(const Options& options);
}

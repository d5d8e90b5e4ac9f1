// The headless demo: loads the demo scene, runs frames and prints what ran.
#pragma once
#include "app/Options.h"

namespace morvelith {
int RunHeadlessDemo(const Options& options);
}

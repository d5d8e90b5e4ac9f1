// The game in a desktop window: a portrait window (540 x 960 by default,
// resizable, the screen letterboxed into it) from the engine's platform
// backend, the sound device opening beside the first frames, and the
// real-time loop, which draws only what changed and sleeps while nothing
// needs a frame. Mouse to pointer events, keys (Escape is the back key),
// focus changes to the focus notice, closing the window quits.
#pragma once
#include "app/Options.h"

namespace morvelith {
// Falls back to the headless run when no window can be opened.
int RunWindow(const Options& options);
}

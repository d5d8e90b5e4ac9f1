/*
 * Holds the game's screen metrics; SetResolution raises a zero or negative side to 1.
 */
#include "engine/Screen.h"

#include <algorithm>

namespace engine {

int Screen::width = 1080;
int Screen::height = 1920;
float Screen::dpi = 420;

void Screen::SetResolution(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
}

}  // namespace engine

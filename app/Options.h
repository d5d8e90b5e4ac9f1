// Command-line flags of the game executable.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace morvelith {

struct Options {
    bool help = false;
    bool headless = false;
    int frames = -1;        // stop after this many frames (-1: no limit)
    float seconds = -1;     // or after this much game time
    std::string screenshot; // write the last frame as PNG
    std::string dataDir;    // persistent data folder
    bool seedGiven = false;
    uint64_t seed = 0;
    float speed = 1;        // time scale
    std::string device;     // device profile for the host stand-in
    std::string lang;       // overrides the profile's language tag
    std::string scene = "Main";  // the game; "Demo" shows the UI showcase
    bool bot = false;
    int levels = -1;
    // Clicks in order, each once its target shows ("move": the best group
    // on the idle board; "moves": the best group each time the board is
    // idle, until no group is left; "wait:S": S seconds more before the
    // next; "key:NAME": a key pressed and released; "wheel:N": the mouse
    // wheel N notches over the middle of the screen, negative toward the
    // player; "blur", "focus": the app loses or regains focus), before the frames or seconds run.
    std::vector<std::string> taps;
    // Window: "software" (drawing on the window's surface; the default and
    // the cheapest without a GPU) or "accelerated" (GPU). Also from the
    // MORVELITH_RENDERER environment variable.
    std::string renderer = "software";
    bool stats = false;     // frame-time and CPU overlay
    // Full-screen ads: watch, skip, fail or none (see DesktopAds.h); empty:
    // watch headless, a person in the window.
    std::string ads;
    // Debug: rewarded, interstitial, banner or mrec shown once loaded.
    std::string showAd;
    // Debug: a reward window (its class name, and for a claim window the
    // amount after ":") opened once the reward layer has logged in.
    std::string showWindow;
    // The configuration server's base address (scheme, host, port); empty:
    // the one the app configuration's address pattern names.
    std::string server;
    std::string ca;        // an extra CA certificate (PEM) to trust
    bool offline = false;  // no request leaves the process
    // The cash economy, "overseas" or "domestic"; empty: the app
    // configuration's `economy`.
    std::string economy;
};

bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
// Key of a "key:NAME" tap: Left, Right, Up, Down, Enter, Space, Escape, 1 to 9,
// A to Z. False for any other name.
bool KeyFromName(const std::string& name, engine::input::KeyCode& out);
const char* UsageText();

}  // namespace morvelith

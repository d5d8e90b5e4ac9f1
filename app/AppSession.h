// What every run of the game executable sets up before the first scene and
// takes down after the last frame: the persistent data folder (preferences,
// log), the seed and time scale, the screen and the resource roots.
#pragma once
#include <string>

#include "app/Options.h"

namespace morvelith {

// The folder --data-dir names, else $XDG_DATA_HOME/morvelith, else
// ~/.local/share/morvelith.
std::string DefaultDataDir();

class AppSession {
public:
    // False (after printing why) when the data folder cannot be made.
    bool Start(const Options& options);
    // Loads the first scene; false (after printing why) when it does not
    // load, which the run reports as its exit status.
    static bool LoadFirstScene(const std::string& name);
    void Stop();
    ~AppSession() { Stop(); }

private:
    bool started_ = false;
};

}  // namespace morvelith

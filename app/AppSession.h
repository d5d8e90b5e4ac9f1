// What every run of the game executable sets up before the first scene and
// takes down after the last frame: the persistent data folder (held by this
// process alone; preferences, log), the seed and time scale, the screen and
// the resource roots. Preferences that cannot be saved are reported on
// stderr when it happens and in the exit status at the end.
#pragma once
#include <string>

#include "app/Options.h"
#include "engine/files/FolderLock.h"

namespace morvelith {

// The folder --data-dir names, else $XDG_DATA_HOME/morvelith, else
// ~/.local/share/morvelith.
std::string DefaultDataDir();

class AppSession {
public:
    // False (after printing why) when the data folder cannot be made or
    // another game process is using it.
    bool Start(const Options& options);
    // Loads the first scene; false (after printing why) when it does not
    // load, which the run reports as its exit status.
    static bool LoadFirstScene(const std::string& name);
    void Stop();
    // Stops and gives the exit status: `rc`, or 1 when progress could not
    // be saved at some point of the run.
    int Finish(int rc);
    ~AppSession() { Stop(); }

    bool saveFailed() const { return saveFailed_; }

private:
    bool started_ = false;
    bool saveFailed_ = false;
    int saveListener_ = 0;
    engine::FolderLock folderLock_;
};

}  // namespace morvelith

// Process-wide application facts: where resources and persistent data live,
// focus/pause state and the quit request.
#pragma once
#include <string>

namespace engine {

class Application {
public:
    // Folder for preferences, logs, records and journals (no trailing slash).
    static std::string persistentDataPath;
    // Folder that holds the named resources (resources/).
    static std::string resourcesPath;
    static bool isPlaying;       // false only in editing-mode code paths
    static bool isFocused;
    static bool quitRequested;
    // The exit status the process should end with once it quits (0 unless
    // a quit said otherwise).
    static int exitCode;
    static std::string platform; // "Android" on the desktop stand-in
    // The app's package identifier, as the host reports it.
    static std::string identifier;

    static void Quit() { quitRequested = true; }
    static void Quit(int code) {
        exitCode = code;
        quitRequested = true;
    }
    // Creates the persistent folder if needed.
    static bool EnsurePersistentDataPath();
};

}  // namespace engine

// Device facts the engine reports to the game (model, operating system,
// unique device identifier) and the app's version string. The desktop host
// fills them from its device profile at start.
#pragma once
#include <string>

namespace engine::host {

class SystemInfo {
public:
    static std::string deviceModel;             // "Pixel 6"
    static std::string operatingSystem;         // "Android OS 13 / API-33"
    static std::string deviceUniqueIdentifier;  // stable per device
    static std::string appVersion;              // the app's version string
};

}  // namespace engine::host

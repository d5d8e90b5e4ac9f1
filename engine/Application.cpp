/*
 * Gives the process-wide settings their starting values and creates the data folder on request.
 */
#include "engine/Application.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::string Application::persistentDataPath = "morvelith-data";
std::string Application::resourcesPath = MORVELITH_RESOURCE_DIR;
bool Application::isPlaying = true;
bool Application::isFocused = true;
bool Application::quitRequested = false;
int Application::exitCode = 0;
std::string Application::platform = "Android";
std::string Application::identifier = "com.morvelith.game";

// An existing folder also counts as success: create_directories then returns false but leaves ec
// clear, so ec decides.
bool Application::EnsurePersistentDataPath() {
    std::error_code ec;
    std::filesystem::create_directories(persistentDataPath, ec);
    return !ec;
}

}  // namespace engine

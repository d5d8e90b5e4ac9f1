/*
 * Brings the engine's global state up for one run and takes it down again, around a data folder
 * that is locked for that time. Start settles the folder, opens the log and preferences in it,
 * then applies the options to the host, ads, network, economy, seed and time scale. LoadFirstScene
 * needs a successful Start before it. Finish calls Stop and turns a save failure noted by the
 * listener into the exit status.
 */
#include "app/AppSession.h"

#include "app/DesktopAds.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/host/HostCallbacks.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdConstant.h"
#include "game/config/AppConfig.h"
#include "game/config/startup/GameConfigManager.h"
#include "game/tracking/trackers/TrackingStartup.h"

// The trackers and the error reporter start once, before the first scene.
ENGINE_RUN_AT_LOAD(&VeskGames::Tracking::TrackingStartup::OnLoad);

namespace morvelith {

// An XDG_DATA_HOME that is not an absolute path is passed over. With HOME unset or empty too, the
// result is relative to the working directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/morvelith";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/morvelith";
    return "morvelith-data";
}

bool AppSession::Start(const Options& o) {
    engine::Application::persistentDataPath = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    // File names are appended with a slash later, so "/tmp/run//" is cut to "/tmp/run". The size
    // check keeps a lone "/" from becoming empty.
    while (engine::Application::persistentDataPath.size() > 1 && engine::Application::persistentDataPath.back() == '/')
        engine::Application::persistentDataPath.pop_back();
    if (!engine::Application::EnsurePersistentDataPath()) {
        std::fprintf(stderr, "morvelith: cannot create the data folder %s\n", engine::Application::persistentDataPath.c_str());
        return false;
    }
    // A second game on the same folder would overwrite the first one's progress.
    std::string error;
    if (!folderLock_.Acquire(engine::Application::persistentDataPath, error)) {
        std::fprintf(stderr, "morvelith: %s\n", error.c_str());
        return false;
    }
    engine::Log::SetFile(engine::Application::persistentDataPath + "/log.txt");
    // The lambda holds this, so the session must stay at the same address until Stop removes the
    // listener.
    saveListener_ = engine::PlayerPrefs::AddSaveListener([this](bool saved, const std::string& reason) {
        // Not only in the log: whoever runs the game has to know.
        if (saved) {
            std::fprintf(stderr, "morvelith: progress is saved again\n");
            return;
        }
        // A later good save does not clear this, so a run that lost a save at some point still
        // ends with a failure status.
        saveFailed_ = true;
        std::fprintf(stderr, "morvelith: progress could not be saved: %s\n", reason.c_str());
    });
    engine::PlayerPrefs::Open(engine::Application::persistentDataPath + "/prefs.db");
#ifdef MORVELITH_GENERATED_DIR
    engine::Resources::AddSearchRoot(MORVELITH_GENERATED_DIR);
#endif
    started_ = true;  // from here Stop() undoes the start
    engine::host::desktop::DesktopHost::Start(o.device, o.lang);
    ApplyAdsFlag(o);
    engine::net::Http::SetOffline(o.offline);
    if (!o.ca.empty() && !engine::net::Http::SetExtraCaFile(o.ca)) {
        std::fprintf(stderr, "morvelith: --ca %s: no certificate could be read from it\n", o.ca.c_str());
        // started_ is already set, so this undoes the steps above; the destructor's own Stop then
        // returns at once.
        Stop();
        return false;
    }
    GameConfigManager::SetServerBase(o.server);
    GameConfigManager::SetEconomy(o.economy);
    VeskGames::BuildTools::Config::AppConfig::SetServerBase(o.server);
    if (o.seedGiven) {
        engine::Random::InitState(o.seed);
        VeskGames::ad::AdConstant::SeedRandom(o.seed);
    }
    engine::Time::timeScale = o.speed;
    return true;
}

bool AppSession::LoadFirstScene(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    if (engine::SceneManager::activeSceneName() == name) {
        // What an Android host does once the game has loaded.
        engine::host::HostCallbacks::SendMessage("DataTrackingManager", "trackingIOManualInit", "");
        return true;
    }
    std::fprintf(stderr, "morvelith: the scene %s could not be loaded\n", name.c_str());
    return false;
}

// The order matters: the listener is removed after Close, so a save that fails during closing is
// still noted, and the folder lock goes last, once the preferences and the log no longer use the
// folder.
void AppSession::Stop() {
    if (!started_) return;
    started_ = false;
    engine::Engine::Reset();
    engine::host::desktop::DesktopHost::Stop();
    engine::net::Http::SetOffline(false);
    engine::net::Http::SetExtraCaFile("");
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::RemoveSaveListener(saveListener_);
    saveListener_ = 0;
    engine::Log::SetFile("");
    folderLock_.Release();
}

// Stop comes before the flag is read because closing the preferences may still set it. An rc of 2
// stays 2; an rc of 0 becomes 1 after a failed save.
int AppSession::Finish(int rc) {
    Stop();
    if (!saveFailed_) return rc;
    std::fprintf(stderr, "morvelith: some progress of this run could not be saved\n");
    return rc ? rc : 1;
}

}  // namespace morvelith

/*
 * Gives fuzz inputs a game that starts from the same settings, with its files under a temporary
 * folder. The folder is made on first use and shared by the whole process, while FreshGame resets
 * the engine and applies the settings again. The write helpers put input bytes into that folder
 * for the game to load.
 */
#include "fuzz/support/game/GameWorld.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/MaxSdk.h"
#include "game/config/AppConfig.h"

namespace fuzz {

namespace {

struct World {
    std::string data;
    std::string resources;
    World() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "morvelith-fuzz-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so it needs the string's own writable
        // buffer.
        if (char* dir = mkdtemp(tmpl.data())) data = dir;
        engine::Application::persistentDataPath = data;
        resources = data + "/res";
        std::filesystem::create_directories(resources);
        const char* echo = std::getenv("MORVELITH_FUZZ_LOG");
        engine::Log::SetEcho(echo && std::string(echo) == "1");
    }
    // Runs at normal exit; an abort skips it and leaves the folder on disk.
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

World& W() {
    static World w;
    return w;
}

}  // namespace

void FreshGame() {
    World& w = W();
    // The reset comes first so that the settings below apply to the fresh engine.
    engine::Engine::Reset();
    engine::sdk::MaxSdk::SetClock(engine::sdk::MaxSdk::Clock::Frames);
    // The fixed seed, like the constant wall clock below, lets a failing input be replayed with
    // the same values.
    engine::Random::InitState(12345);
    engine::WallClock::SetSource([] { return int64_t(1'700'000'000'000); });
    engine::Resources::AddSearchRoot(w.resources, true);
    engine::Resources::ClearCache();
    engine::PlayerPrefs::DeleteAll();
    engine::Screen::SetResolution(1080, 1920);
    engine::NullAudioBackend::Install();
    // No input makes the game reach for a server: every transfer is
    // refused before it is sent, as with the game's --offline.
    engine::net::Http::SetOffline(true);
    VeskGames::BuildTools::Config::AppConfig::Instance();
    engine::Log::SetEnabled(true);
}

GameInput::~GameInput() { engine::Engine::Reset(); }

const std::string& DataFolder() { return W().data; }
const std::string& ResourceFolder() { return W().resources; }

namespace {
std::string Write(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    return file.string();
}
}  // namespace

std::string WriteDataFile(const std::string& name, std::string_view bytes) {
    return Write(std::filesystem::path(W().data) / name, bytes);
}

std::string WriteResource(const std::string& path, std::string_view bytes) {
    std::string file = Write(std::filesystem::path(W().resources) / path, bytes);
    // Drops cached resources so that a path loaded earlier is read again with the new bytes.
    engine::Resources::ClearCache();
    return file;
}

// Steps are a fixed 1/60 second, so 60 frames advance one second whatever the real speed.
void Frames(int n) { engine::Engine::RunFrames(n, 1.0f / 60.0f); }

}  // namespace fuzz

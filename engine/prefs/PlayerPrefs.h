// Key-value preference store (int32, float32, string) on SQLite in the
// persistent data folder. Writes land in an in-memory cache at once and are
// committed in one transaction at the end of each frame (CommitFrame) and on
// Save/Close, with WAL journaling, so a killed process keeps every value of
// the frames it finished. A store that cannot be opened logs an error and the
// game runs on the cache alone (defaults for everything not yet written).
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    // Opens or creates the store file. Returns false (after logging) when the
    // file is unusable; the store then keeps working in memory only and the
    // file is left untouched. Writes and deletions made before Open are
    // newer than the file and win (committed with the next frame).
    static bool Open(const std::string& path);
    // Commits pending writes and closes the file; the cache is cleared.
    static void Close();
    static bool IsOpen();

    static void SetInt(const std::string& key, int32_t value);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Commit now (the game's explicit save).
    static void Save();
    // Called by the engine loop once at the end of every frame.
    static void CommitFrame();
};

}  // namespace engine

// Key-value preference store (int32, float32, string) on SQLite in the
// persistent data folder. Writes land in an in-memory cache at once and are
// committed in one transaction at the end of each frame (CommitFrame) and on
// Save/Close, with WAL journaling, so a killed process keeps every value of
// the frames it finished. The write-ahead log is checkpointed while small, so
// a nearly full disk still takes every commit that fits. A commit that fails
// keeps its values in the cache and is retried every frame; save listeners
// hear when saving stops and starts working again. A write-protected store
// is read and saving is off; a file that is not (or no longer) a database is
// set aside as "<file>.bad" and a fresh store made with whatever could still
// be read. A store that cannot be opened otherwise logs an error, tells the
// listeners and the game runs on the cache alone (defaults for everything
// not yet written). Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    // Opens or creates the store file. Returns false (after logging) when it
    // cannot be written: the store then keeps working in memory only, with
    // what a write-protected file holds, and the file is left untouched. A
    // damaged file is set aside and replaced (true). Writes and deletions
    // made before Open are newer than the file and win (committed with the
    // next frame).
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

    // Told once when saving stops working (saved = false, with the reason:
    // a commit failed or the file could not be opened) and once when a
    // commit works again (saved = true), not at every retry. Runs inside the
    // commit, at the end of a frame. Listeners stay across Open and Close.
    using SaveListener = std::function<void(bool saved, const std::string& reason)>;
    static int AddSaveListener(SaveListener listener);
    static void RemoveSaveListener(int id);
    // True from a failed commit or open until a commit works or the store is
    // closed: changes are then in memory only.
    static bool IsSaveFailing();
};

}  // namespace engine

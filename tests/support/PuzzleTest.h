// Fixture for tests that play the puzzle: the engine fixture plus an empty
// preference store and saved-runs file, the main scene loaded on demand and
// helpers that run frames until the game reaches a state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Handheld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/config/AppConfig.h"
#include "game/config/startup/GameConfigManager.h"
#include "game/net/CGBase.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/board/RandomArr.h"
#include "game/puzzle/board/StarsShow.h"
#include "tests/support/EngineTest.h"

namespace testsupport {

class PuzzleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        std::filesystem::remove(GameData::RecordsPath());
        audio = &engine::NullAudioBackend::Install();
        // The game plays from the stored configuration: no test reaches
        // for a configuration server it did not start.
        GameConfigManager::SetRemoteConfigEnabled(false);
        // Read now, so its log switch (off without a debug build or the
        // "VKShow" meta-data) is set before the tests turn logging back on.
        VeskGames::BuildTools::Config::AppConfig::Instance();
        engine::Log::SetEnabled(true);
    }
    void TearDown() override {
        EngineTest::TearDown();
        GameConfigManager::SetRemoteConfigEnabled(true);
        engine::PlayerPrefs::DeleteAll();
    }

    // Loads the main scene and runs its first frame (the title screen).
    GameManager* LoadMain() {
        engine::SceneManager::LoadScene("Main");
        Frames(1);
        return GameManager::Instance();
    }
    GameManager* game() const { return GameManager::Instance(); }
    // A returning player's device: level `level` reached with `score`, the
    // next gift at `giftLevel`; then the main scene.
    GameManager* LoadStoredRun(int level, int score, int giftLevel = 100) {
        engine::PlayerPrefs::SetInt("isFirstTime", 1);
        engine::PlayerPrefs::SetInt("level", level);
        engine::PlayerPrefs::SetInt("score", score);
        engine::PlayerPrefs::SetInt("giftLevel", giftLevel);
        return LoadMain();
    }
    // The saved-runs file holding exactly `runs`.
    static void SaveRuns(const std::vector<RecordData>& runs) {
        RecordsData d;
        d.list = runs;
        GameData::WriteRecords(&d);
    }

    // Short silent clips under "Sounds/", so the null backend records them.
    void WriteSounds(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            std::string path = "Sounds/";  // appended, not concatenated: g++ 12 misreads the temporary
            path.append(n).append(".wav");
            WriteResource(path, SilentWav());
        }
    }
    int Played(const std::string& name) const {
        int n = 0;
        for (auto& p : audio->played()) n += p == "Sounds/" + name ? 1 : 0;
        return n;
    }

    // A level in progress on a board given as rows of text aligned to the
    // bottom row ('0'..'5' a tile of that colour, '.' empty); columns must
    // be packed to the bottom and to the left, as play keeps them.
    std::shared_ptr<StarsShow> SetBoard(const std::vector<std::string_view>& rows, int level = 5,
                                        int target = 100000) {
        GameManager* g = game();
        g->SetCount(PrefsType::level, level);
        g->ToGamePanel();
        g->targetScore = target;
        auto show = std::make_shared<StarsShow>();
        if (g->starsShow) {
            g->starsShow->ClearBoard();
            show->SharePools(*g->starsShow);
        }
        show->Init(g, {57, 57});
        for (auto& column : show->cat) column.assign(10, nullptr);
        StarsPosition::Boards boards{};
        int row = 10 - int(rows.size());
        for (std::string_view line : rows) {
            for (int col = 0; col < int(line.size()); ++col) {
                if (line[col] == '.') continue;
                const int p = col * 16 + row;
                boards[line[col] - '0'].SetTrue(p);
                show->PushStar(line[col] - '0', p, false, false);
            }
            ++row;
        }
        for (auto& column : show->cat) std::erase(column, nullptr);
        show->catPosition = StarsPosition(boards);
        g->starsShow = show;
        g->starTweenShowCount = 100;
        g->isMove = false;
        g->isGameOver = false;
        g->isBreak = false;
        g->DestroyCatCount = 200;
        return show;
    }
    static constexpr int P(int col, int row) { return col * 16 + row; }

    engine::NullAudioBackend* audio = nullptr;

private:
    static std::string SilentWav() {
        const uint32_t samples = 441, bytes = samples * 2;
        std::string w = "RIFF";
        auto u32 = [&w](uint32_t v) { for (int i = 0; i < 4; ++i) w += char((v >> (8 * i)) & 0xff); };
        auto u16 = [&w](uint16_t v) { w += char(v & 0xff); w += char(v >> 8); };
        u32(36 + bytes);
        w += "WAVEfmt ";
        u32(16); u16(1); u16(1); u32(44100); u32(88200); u16(2); u16(16);
        w += "data";
        u32(bytes);
        w.append(bytes, '\0');
        return w;
    }

protected:

    // Frames of 1/50 s (one fixed step each) until `done` or `seconds` of
    // game time; true when done.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        return engine::Engine::RunUntil(done, int(seconds * 50) + 1, 0.02f);
    }
    // A level started from the title and its board fully shown.
    bool StartAndShowBoard(float seconds = 10) {
        game()->Play();
        return RunUntil([this] { return game()->IsBoardIdle(); }, seconds);
    }
};

}  // namespace testsupport

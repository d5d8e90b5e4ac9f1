/*
 * Plays the game without a window by advancing the engine a fixed 1/60 s and then letting the bot
 * act, once per loop pass. The options are copied first, so that a missing data folder or seed can
 * be filled in before the session starts. After the loop come the optional screenshot, the summary
 * line and the session's exit status, and last the removal of a temporary folder.
 */
#include "app/Bot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppSession.h"
#include "app/DesktopAds.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/FrameRenderer.h"
#include "game/net/CGBase.h"
#include "game/puzzle/GameManager.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/puzzle/bot/PuzzleBot.h"

namespace morvelith {

int RunBot(const Options& options) {
    // The bot starts a new game: without --data-dir it plays in a folder of
    // its own, so a player's saved run is never overwritten.
    Options o = options;
    std::string scratch;
    if (o.dataDir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "morvelith-bot-XXXXXX").string();
        // mkdtemp writes the final name into the template's own buffer. scratch is set just for a
        // folder made here, so the clean-up at the end leaves a folder given with --data-dir
        // alone.
        if (char* dir = mkdtemp(tmpl.data())) scratch = o.dataDir = dir;
    }
    if (!o.seedGiven) {
        // Marked as given so that Start seeds both random generators with the clock value.
        o.seedGiven = true;
        o.seed = uint64_t(engine::WallClock::NowMilliseconds());
    }
    int rc = 0;
    {
        // The inner block ends the session, and with it the open files and the folder lock, before
        // the scratch folder is deleted.
        AppSession session;
        if (!session.Start(o)) return 1;
        // The lines below are the output; the log still goes to its file.
        engine::Log::SetEcho(false);
        UseHeadlessAdPlayer(o);
        engine::SceneManager::LoadScene("Main");

        PuzzleBot bot;
        bot.maxLevels = o.levels;
        bot.onLevel = [](const PuzzleBot::LevelResult& r) {
            std::printf("level %d: target %d score %d %s\n", r.level, r.target, r.score, r.won ? "won" : "lost");
            std::fflush(stdout);
        };
        const float dt = 1.0f / 60.0f;
        long frame = 0;
        // A level takes well under ten minutes of game time; more means stuck.
        const long cap = 60L * 60 * 10 * std::max(1, o.levels > 0 ? o.levels : 50);
        // The cap is 36000 frames for each level asked for: 3 levels allow 108000 frames, and
        // without a level count 50 levels are assumed, giving 1800000.
        while (!bot.finished() && frame < cap) {
            if (o.frames >= 0 && frame >= o.frames) break;
            if (o.seconds >= 0 && engine::Time::unscaledTime >= o.seconds) break;
            engine::Engine::Frame(dt);
            bot.Step();
            ++frame;
        }
        if (!o.screenshot.empty()) {
            auto renderer = engine::render::FrameRenderer::CreateOffscreen(engine::Screen::width, engine::Screen::height);
            if (!renderer) {
                std::fprintf(stderr, "morvelith: no offscreen renderer\n");
                rc = 1;
            } else {
                renderer->Render();
                if (!renderer->SavePng(o.screenshot)) rc = 1;
            }
        }
        const int score = GameManager::IsInstantiated() ? GameManager::Instance()->score() : 0;
        // A bot that finishes on the very last allowed frame is not counted as stuck.
        if (frame >= cap && !bot.finished()) {
            std::fprintf(stderr, "morvelith: the bot stopped making progress\n");
            rc = 1;
        }
        // The balances the server gave (their stored mirror; 0 without a login).
        Abroad2Manager* abroad = Abroad2Manager::IsInstantiated() ? Abroad2Manager::Instance() : nullptr;
        const std::string money = abroad ? abroad->MoneyText(vesk::CGBase::GetPlayerMoney())
                                         : vesk::CGBase::MoneyText(vesk::CGBase::GetPlayerMoney());
        std::printf("bot: levels won %d, final score %d, money %s, gold %d\n", bot.levelsWon(), score, money.c_str(),
                    vesk::CGBase::GetPlayerGold());
        std::fflush(stdout);
        // Comes after the score and balances are read, because stopping resets the engine.
        rc = session.Finish(rc);
    }
    if (!scratch.empty()) {
        // With an error code the removal does not throw, so a leftover folder does not change the
        // exit status.
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return rc;
}

}  // namespace morvelith

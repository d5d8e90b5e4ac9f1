// Fixture for the overseas economy played end to end: the puzzle's game
// loop headless, the overseas manager started on a real local server with
// the game's listener and its overlay open, a stored run with moves for
// every claim, videos through a fake ad adapter that watches them, and
// the helpers a player's path needs: a window once it shows, a level
// pass claimed through its money window, what the server holds.
#pragma once
#include <httplib.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/TestInput.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"
#include "game/config/startup/GameConfigManager.h"
#include "game/config/startup/TableRedpacketListener.h"
#include "game/frame/GameUtils.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/bot/PuzzleBot.h"
#include "game/rewards/overseas/Abroad2GetMoneyWindow.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "tests/support/FakeAdAdapter.h"
#include "tests/support/LocalServer.h"
#include "tests/support/PuzzleTest.h"

namespace testsupport {

class OverseasGameTest : public PuzzleTest {
protected:
    static inline const std::string kViews = "UIFramework/GameUIManager/UIRoot/";
    // Real seconds for an answer of the server or a window to show: a fault
    // fails in seconds, even on a loaded machine, never at ctest's timeout.
    static constexpr double kWait = 5;

    Abroad2Manager* StartRewards(LocalServer* on, bool debugOn = false) {
        ads = FakeAdAdapter::Install();
        LoadStoredRun(10, 100);
        Abroad2Manager* abroad = Abroad2Manager::Instance();
        vesk::RedPacketConfig config;
        config.isOpenRedEnvelope = true;
        config.debugOn = debugOn;
        config.abroad_BubbleInterval = 1;
        config.redPacketServerUrl = std::vector<std::string>{on->BaseUrl()};
        abroad->loadConfig(config, std::make_shared<TableRedpacketListener>(GameConfigManager::Instance()->Hooks()));
        EXPECT_TRUE(FramesUntil([abroad] { return abroad->isLoginSuccess && abroad->isInitModels; }, kWait, 0.02f));
        game()->isInit = true;
        game()->ContinueGame();
        EXPECT_TRUE(RunUntil([this] { return game()->IsBoardIdle(); }, 10));
        return abroad;
    }
    static vesk::uiframework::GameUIManager* ui() { return vesk::uiframework::GameUIManager::GetInstance(); }
    // Waits for the window of `T` to show at full size, and returns it.
    template <class T>
    std::shared_ptr<T> Shown() {
        std::shared_ptr<T> w;
        FramesUntil(
            [&] {
                w = ui()->GetUI<T>();
                return w && w->mAnimRoot && w->mAnimRoot->localScale.x > 0.99f;
            },
            kWait, 0.02f);
        return w;
    }
    // One money window of the level pass, claimed (and past the server's
    // level-pass cooldown, on its own clock). Its failures are fatal: call it
    // under ASSERT_NO_FATAL_FAILURE.
    void ClaimOnce(LocalServer* on) {
        ASSERT_TRUE(RunUntil([this] { return game()->ispopred && game()->IsBoardIdle(); }, 20));
        const int p = PuzzleBot::ChooseMove(game()->starsShow->catPosition);
        ASSERT_GE(p, 0);
        engine::input::TestInput::ClickAt(engine::input::TestInput::ScreenCenterOf(game()->starsShow->TileAt(p)->gameObject()));
        auto claim = Shown<Abroad2GetMoneyWindow>();
        ASSERT_TRUE(claim) << on->Log();
        ASSERT_TRUE(engine::input::TestInput::Click(claim->view()->getBtn->gameObject()));
        ASSERT_TRUE(FramesUntil([&] { return !claim->isOpen(); }, kWait, 0.02f));
        const int cooldown = VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig()->popRedPacket;
        ASSERT_TRUE(on->Debug("/debug/clock", nlohmann::json{{"advanceSeconds", cooldown}}.dump()));
    }
    // What the server holds for this device, from a login of its own.
    static nlohmann::json ServerPlayer(const LocalServer* on) {
        httplib::Client c(on->Host(), on->Port());
        httplib::Headers h = {{"deviceudid", VeskGames::Utils::GameUtils::GetUDID()}, {"gamePackage", "t"}};
        auto r = c.Post("/login/v2", h, R"({"userID":0})", "application/json");
        return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
    }

    std::shared_ptr<FakeAdAdapter> ads;
};

}  // namespace testsupport

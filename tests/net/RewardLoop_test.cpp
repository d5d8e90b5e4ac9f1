// End to end: the puzzle played through the real game loop, headless,
// against the real game server on loopback. The overseas manager starts on
// the server's address and the game controller is marked ready, as the
// configuration gate will do.
#include <httplib.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/input/TestInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"
#include "game/frame/GameUtils.h"
#include "game/frame/UIManager.h"
#include "game/net/CGBase.h"
#include "game/net/messages/b/CGReceiveReward.h"
#include "game/net/messages/b/GCReceiveReward.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/windows/GainPropWindow.h"
#include "game/puzzle/windows/PassGiftBagWindow.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/bot/PuzzleBot.h"
#include "engine/Time.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/config/startup/GameConfigManager.h"
#include "game/config/startup/TableRedpacketListener.h"
#include "game/rewards/overseas/Abroad2AutoWindow.h"
#include "game/rewards/overseas/Abroad2GetMoneyWindow.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/puzzle/windows/GainPropData.h"
#include "tests/support/FakeAdAdapter.h"
#include "tests/support/LocalServer.h"
#include "tests/support/PuzzleTest.h"

using engine::PlayerPrefs;
using engine::input::TestInput;

namespace {

class RewardLoopTest : public testsupport::PuzzleTest {
protected:
    // A new player starts with 1900 gold: the two gifts of the pass gift
    // take it past the price the gain-prop window shows and the server
    // charges. The stored run's passed levels come from an earlier install:
    // no pace for the gifts of a player the server has only just met.
    static void SetUpTestSuite() {
        server = new testsupport::LocalServer({.http = true, .rules = [](nlohmann::json& rules) {
                                                   rules["newPlayer"]["gold"] = 1900;
                                                   rules["limits"]["minLevelSeconds"] = 0;
                                               }});
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    // The overseas manager started with the game's listener and logged in
    // (its overlay open); the reward layer ready.
    Abroad2Manager* StartRewards() {
        Abroad2Manager* abroad = Abroad2Manager::Instance();
        vesk::RedPacketConfig config;
        config.isOpenRedEnvelope = true;
        config.redPacketServerUrl = std::vector<std::string>{server->BaseUrl()};
        abroad->loadConfig(config, std::make_shared<TableRedpacketListener>(GameConfigManager::Instance()->Hooks()));
        EXPECT_TRUE(FramesUntil([abroad] { return abroad->isLoginSuccess; }, 10, 0.02f)) << server->Log();
        game()->isInit = true;
        return abroad;
    }
    // The best group tapped on the screen once the board is idle, and the
    // move played out.
    void PlayMove() {
        ASSERT_TRUE(RunUntil([this] { return game()->IsBoardIdle(); }, 20))
            << "playing " << game()->isPlaying << ", shown " << game()->starTweenShowCount << ", moving "
            << game()->isMove << ", level " << game()->level();
        const int p = PuzzleBot::ChooseMove(game()->starsShow->catPosition);
        ASSERT_GE(p, 0);
        TestInput::ClickAt(TestInput::ScreenCenterOf(game()->starsShow->TileAt(p)->gameObject()));
        ASSERT_TRUE(RunUntil([this] { return game()->isMove; }, 2));
        ASSERT_TRUE(RunUntil([this] { return !game()->isMove; }, 10));
    }
    // What the server holds for this device, from a login of its own.
    static nlohmann::json ServerPlayer() {
        httplib::Client c(server->Host(), server->Port());
        httplib::Headers h = {{"deviceudid", VeskGames::Utils::GameUtils::GetUDID()}, {"gamePackage", "t"}};
        auto r = c.Post("/login/v2", h, R"({"userID":0})", "application/json");
        return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
    }
    int Passes() const { return CountLogged("Network Send====GCGamePass"); }
    int Received() const { return CountLogged("receiveGamePass: unclaimedRed "); }

    static inline testsupport::LocalServer* server = nullptr;
};

// First start to claims: the overlay shows both balances; a move opens the
// money window, whose claim the panel counts up to the server's balance;
// the next window opens only a cooldown after the last one closed, and the
// fourth claim of the install asks for a video.
TEST_F(RewardLoopTest, MovesOpenTheMoneyWindowWhoseClaimsReachTheServerOncePerCooldown) {
    auto ads = testsupport::FakeAdAdapter::Install();
    LoadStoredRun(10, 100);  // a board with moves for every claim, no gift window
    Abroad2Manager* abroad = StartRewards();
    auto* ui = vesk::uiframework::GameUIManager::GetInstance();
    auto overlay = ui->GetUI<Abroad2AutoWindow>();
    ASSERT_TRUE(overlay) << "the overlay opens with the first login";
    Abroad2AutoCtrl* panels = overlay->view();
    EXPECT_EQ(panels->moneyPlane->moneyNum->text, "$0.00");
    EXPECT_EQ(panels->coinPlane->moneyNum->text, "1900");
    game()->ContinueGame();
    ASSERT_TRUE(RunUntil([this] { return game()->IsBoardIdle(); }, 10));
    const float cooldown = float(VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig()->popRedPacket);

    float closedAt = -1;
    for (int claim = 1; claim <= 4; ++claim) {
        SCOPED_TRACE(claim);
        PlayMove();
        ASSERT_TRUE(FramesUntil([&] { return ui->GetUI<Abroad2GetMoneyWindow>() != nullptr; }, 10, 0.02f))
            << server->Log();
        if (closedAt >= 0) {
            EXPECT_GE(engine::Time::time - closedAt, cooldown) << "not before the cooldown";
        }
        EXPECT_EQ(Passes(), claim);
        auto window = ui->GetUI<Abroad2GetMoneyWindow>();
        const double offered = window->amount;
        EXPECT_GE(offered, 0.12);
        EXPECT_LE(offered, 0.48);
        const double before = abroad->gcLogin.sumCash;
        Frames(20, 0.02f);  // opened
        ASSERT_TRUE(TestInput::Click(window->view()->getBtn->gameObject())) << Logs().back().text;
        ASSERT_TRUE(FramesUntil([&] { return !window->isOpen(); }, 10, 0.02f)) << server->Log();
        closedAt = engine::Time::time;
        EXPECT_EQ(ads->rewardShows, claim == 4 ? 1 : 0) << "three free claims, then a video";
        EXPECT_EQ(PlayerPrefs::GetInt("REWARD_AD_COUNT", 0), claim);
        EXPECT_NEAR(abroad->gcLogin.sumCash, before + offered, 1e-9);
        EXPECT_EQ(ServerPlayer()["sumCash"].get<double>(), abroad->gcLogin.sumCash);
        Frames(100, 0.02f);  // the panel counts up in 1.5 s
        EXPECT_EQ(panels->moneyPlane->moneyNum->text, abroad->CurrencyText(abroad->gcLogin.sumCash));
        if (claim == 1) {
            PlayMove();
            Frames(20, 0.02f);
            EXPECT_EQ(Passes(), 1) << "within the cooldown";
        }
        ASSERT_TRUE(RunUntil([this] { return game()->ispopred; }, cooldown + 1));
        // The server keeps the same cooldown on its own clock.
        ASSERT_TRUE(server->Debug("/debug/clock", nlohmann::json{{"advanceSeconds", int(cooldown)}}.dump()));
    }
}

// The server goes down during play and comes back: the game pass that
// failed starts the cooldown as an answered one does, and the first move
// after it reaches the server again.
TEST_F(RewardLoopTest, AServerThatGoesDownAndComesBackGetsTheNextGamePass) {
    LoadMain();
    StartRewards();
    ASSERT_TRUE(StartAndShowBoard());
    server->Stop();
    PlayMove();
    EXPECT_EQ(Passes(), 1);
    ASSERT_TRUE(FramesUntil([this] { return game()->corSaret; }, 10, 0.02f)) << "the cooldown runs";
    EXPECT_EQ(Received(), 0);
    server->Start();
    const int cooldown = VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig()->popRedPacket;
    ASSERT_TRUE(RunUntil([this] { return game()->ispopred; }, float(cooldown) + 1));
    PlayMove();
    EXPECT_EQ(Passes(), 2);
    ASSERT_TRUE(FramesUntil([this] { return Received() == 1; }, 10, 0.02f)) << server->Log();
}

TEST_F(RewardLoopTest, ThePassGiftPaysOnceAndItsGoldBuysAProp) {
    auto ads = testsupport::FakeAdAdapter::Install();
    LoadStoredRun(3, 5000, 1);                     // two passed levels, two gifts to claim
    game()->SetCount(PrefsType::coinCount, 5000);  // the window's price hint
    Abroad2Manager* abroad = StartRewards();
    game()->ContinueGame();
    auto* gift = dynamic_cast<PassGiftBagWindow*>(UIManager::Instance()->GetWindow(WindowType::PassGiftBagWindow));
    ASSERT_TRUE(gift);
    for (int claim = 1; claim <= 2; ++claim) {
        SCOPED_TRACE(claim);
        Frames(40);
        ASSERT_TRUE(TestInput::Click(gift->ad->gameObject()));
        ASSERT_TRUE(FramesUntil([&] { return game()->giftLevel() == claim + 1; }, 10, 0.02f)) << server->Log();
        // The gift's gold flies to the overlay's panel; the window takes the next claim after it landed.
        ASSERT_TRUE(FramesUntil([&] { return !gift->claiming(); }, 10, 0.02f));
    }
    EXPECT_EQ(ads->rewardShows, 2);
    const int gold = vesk::CGBase::GetPlayerGold();
    auto overlay = vesk::uiframework::GameUIManager::GetInstance()->GetUI<Abroad2AutoWindow>();
    ASSERT_TRUE(overlay);
    Frames(100, 0.02f);
    EXPECT_EQ(overlay->view()->coinPlane->moneyNum->text, std::to_string(gold)) << "the gift's gold in the panel";
    EXPECT_GE(gold, GainPropData::kPrice) << "1900 and two gifts of 50 to 120";
    EXPECT_EQ(abroad->gcLogin.currentGold, gold);
    EXPECT_EQ(ServerPlayer()["currentGold"], gold);

    // The same gift asked for again pays nothing.
    int again = -1;
    CGReceiveReward(int(RewardType::Coin), 2).SendBMessage(5000).AddBMessageEvent([&](vesk::GCBase* r) {
        again = dynamic_cast<GCReceiveReward*>(r)->currentGold;
    });
    ASSERT_TRUE(FramesUntil([&] { return again >= 0; }, 10, 0.02f));
    EXPECT_EQ(again, gold);

    // A shuffle for the price the window shows: exactly that is taken on
    // the server and in the stored mirror.
    ASSERT_TRUE(RunUntil([this] { return game()->IsBoardIdle(); }, 20));
    game()->SetCount(PrefsType::randomCount, 0);
    PropPanel::Instance()->PropButton(PrefsType::randomCount, 0);
    Frames(40);
    auto* shop = dynamic_cast<GainPropWindow*>(UIManager::Instance()->GetWindow(WindowType::GainPropWindow));
    ASSERT_TRUE(shop);
    const int shown = std::stoi(shop->coin->text);
    EXPECT_EQ(shown, GainPropData::kPrice);
    EXPECT_EQ(shop->serverGold->text, std::to_string(gold)) << "the gold that pays, beside the price";
    ASSERT_TRUE(TestInput::Click(shop->shop->gameObject()));
    ASSERT_TRUE(FramesUntil([this] { return game()->randomCount() == 1; }, 10, 0.02f));
    EXPECT_EQ(vesk::CGBase::GetPlayerGold(), gold - shown);
    EXPECT_EQ(PlayerPrefs::GetString(std::to_string(abroad->gcLogin.id) + "PlayerGold"), std::to_string(gold - shown));
    EXPECT_EQ(ServerPlayer()["currentGold"], gold - shown);
}

}  // namespace

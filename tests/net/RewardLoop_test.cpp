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

    // The overseas manager started and logged in; the reward layer ready.
    Abroad2Manager* StartRewards() {
        Abroad2Manager* abroad = Abroad2Manager::Instance();
        abroad->StartServer({server->BaseUrl()});
        EXPECT_TRUE(FramesUntil([abroad] { return abroad->isLoginSuccess; }, 10, 0.02f)) << server->Log();
        game()->isInit = true;
        return abroad;
    }
    // The best group tapped on the screen once the board is idle, and the
    // move played out.
    void PlayMove() {
        ASSERT_TRUE(RunUntil([this] { return game()->IsBoardIdle(); }, 20));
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

TEST_F(RewardLoopTest, MovesAskForTheGamePassOncePerCooldownAndEveryAnswerArrives) {
    LoadMain();
    Abroad2Manager* abroad = StartRewards();
    ASSERT_TRUE(StartAndShowBoard());

    PlayMove();
    EXPECT_EQ(Passes(), 1);
    ASSERT_TRUE(FramesUntil([this] { return Received() == 1; }, 10, 0.02f));
    EXPECT_TRUE(game()->corSaret) << "the money window closed: cooldown";
    EXPECT_EQ(abroad->currType, RewardType::Cash);
    const double offered = abroad->unclaimedRewardNum;
    EXPECT_GE(offered, 0.12);
    EXPECT_LE(offered, 0.48);

    PlayMove();
    EXPECT_EQ(Passes(), 1) << "within the cooldown";
    ASSERT_TRUE(RunUntil([this] { return game()->ispopred; }, float(VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig()->popRedPacket) + 1));
    PlayMove();
    EXPECT_EQ(Passes(), 2);
    ASSERT_TRUE(FramesUntil([this] { return Received() == 2; }, 10, 0.02f));
    EXPECT_EQ(abroad->unclaimedRewardNum, offered) << "the unclaimed amount is offered again";
    EXPECT_EQ(abroad->gcGamePass.unclaimedRed, offered);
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
    }
    EXPECT_EQ(ads->rewardShows, 2);
    const int gold = vesk::CGBase::GetPlayerGold();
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
    ASSERT_TRUE(TestInput::Click(shop->shop->gameObject()));
    ASSERT_TRUE(FramesUntil([this] { return game()->randomCount() == 1; }, 10, 0.02f));
    EXPECT_EQ(vesk::CGBase::GetPlayerGold(), gold - shown);
    EXPECT_EQ(PlayerPrefs::GetString(std::to_string(abroad->gcLogin.id) + "PlayerGold"), std::to_string(gold - shown));
    EXPECT_EQ(ServerPlayer()["currentGold"], gold - shown);
}

}  // namespace

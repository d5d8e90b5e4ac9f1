// End to end through the windows against the local server: the turn table
// on scripted areas, its prizes and a box claimed through the claim windows
// and flying onto the panels; the phone prize walked through its steps on
// the server's clock, and a step that times out and starts again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/rewards/overseas/Abroad2AutoWindow.h"
#include "game/rewards/overseas/Abroad2CoinPlane.h"
#include "game/rewards/overseas/Abroad2GetCoinWindow.h"
#include "game/rewards/overseas/Abroad2MoneyPlane.h"
#include "game/rewards/overseas/Abroad2PhoneOrderWindow.h"
#include "game/rewards/overseas/Abroad2PhoneWindow.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2TurnTableWindow.h"
#include "tests/support/OverseasGameTest.h"

using engine::input::TestInput;
using nlohmann::json;

namespace {

constexpr int kDay = 24 * 3600;

class PrizesTest : public testsupport::OverseasGameTest {
protected:
    static void SetUpTestSuite() { server = new testsupport::LocalServer({.http = true}); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static bool Clock(int seconds) { return server->Debug("/debug/clock", json{{"advanceSeconds", seconds}}.dump()); }

    // --- the wheel ---
    std::shared_ptr<Abroad2TurnTableWindow> OpenWheel() {
        auto overlay = ui()->GetUI<Abroad2AutoWindow>();
        EXPECT_TRUE(overlay && TestInput::Click(overlay->view()->turnPlane->gameObject()));
        return Shown<Abroad2TurnTableWindow>();
    }
    // A spin by the draw button, to the prize's claim window.
    template <class Claim>
    std::shared_ptr<Claim> SpinTo(const std::shared_ptr<Abroad2TurnTableWindow>& wheel) {
        EXPECT_TRUE(TestInput::Click(wheel->view()->drawBtn->gameObject()));
        EXPECT_TRUE(FramesUntil([&] { return wheel->isStart; }, kWait, 0.02f)) << server->Log();
        EXPECT_TRUE(FramesUntil([&] { return !wheel->isStart; }, kWait, 0.02f));
        return Shown<Claim>();
    }
    // The claim window's get button, and the fly-in after it.
    template <class W>
    void Claim(const std::shared_ptr<W>& claim) {
        ASSERT_TRUE(claim);
        int landed = 0;
        auto ended = Abroad2Manager::redMoveEndEevent.Subscribe([&] { ++landed; });
        ASSERT_TRUE(TestInput::Click(claim->view()->getBtn->gameObject()));
        ASSERT_TRUE(FramesUntil([&] { return !claim->isOpen(); }, kWait, 0.02f));
        ASSERT_TRUE(FramesUntil([&] { return landed > 0; }, kWait, 0.02f)) << "the fly-in ends";
        ended->Release();
        Frames(30, 0.02f);  // the panels' count-up ends with the flight
    }
    // Every gold and money panel shows what the server holds.
    void PanelsShowTheServersBalances(Abroad2Manager* abroad) {
        const json player = ServerPlayer(server);
        int panels = 0;
        for (auto& p : Abroad2CoinPlane::InstanceList) {
            if (!p) continue;
            ++panels;
            EXPECT_EQ(p->moneyNum->text, std::to_string(player["currentGold"].get<int>()));
        }
        for (auto& p : Abroad2MoneyPlane::InstanceList) {
            if (!p) continue;
            ++panels;
            EXPECT_EQ(p->moneyNum->text, abroad->CurrencyText(player["sumCash"].get<double>()));
        }
        EXPECT_EQ(panels, 4) << "the overlay's and the wheel's";
    }

    // --- the phone ---
    Abroad2PhonePlane* PhoneEntry() { return ui()->GetUI<Abroad2AutoWindow>()->view()->phonePlane.get(); }
    // The entry tapped: the order asked for and shown.
    std::shared_ptr<Abroad2PhoneWindow> OpenPhone() {
        Abroad2PhonePlane* entry = PhoneEntry();
        EXPECT_TRUE(entry->gameObject()->activeInHierarchy());
        EXPECT_TRUE(TestInput::Click(entry->gameObject()));
        EXPECT_TRUE(FramesUntil([&] { return !entry->sending(); }, kWait, 0.02f));
        return Shown<Abroad2PhoneWindow>();
    }
    // Videos for the phone order: each paid claim of a level pass is one.
    void Videos(int n) {
        for (int i = 0; i < n; ++i) ASSERT_NO_FATAL_FAILURE(ClaimOnce(server));
    }
    // Next pressed on the phone window; its answer in.
    void Next(const std::shared_ptr<Abroad2PhoneWindow>& phone) {
        ASSERT_TRUE(TestInput::Click(phone->view()->nextBtn->gameObject()));
        ASSERT_TRUE(FramesUntil([&] { return !phone->sending(); }, kWait, 0.02f));
    }
    void AddressTo(Abroad2Manager* abroad) {
        auto phone = OpenPhone();
        ASSERT_TRUE(phone);
        EXPECT_EQ(phone->stepId, 0);
        EXPECT_EQ(phone->surplusAd, 0);
        ASSERT_TRUE(TestInput::Click(phone->view()->nextBtn->gameObject()));
        auto form = Shown<Abroad2PhoneOrderWindow>();
        ASSERT_TRUE(form);
        const std::string at = kViews + "Abroad2PhoneOrderWindow/Content/";
        ASSERT_TRUE(TestInput::Type(at + "addr", "Jl. Merdeka 1, Jakarta", false));
        ASSERT_TRUE(TestInput::Type(at + "name", "Sari Dewi", false));
        ASSERT_TRUE(TestInput::Type(at + "phone", "081234567", false));
        ASSERT_TRUE(TestInput::Click(form->view()->confirmBtn->gameObject()));
        ASSERT_TRUE(FramesUntil([&] { return !form->isOpen(); }, kWait, 0.02f)) << server->Log();
        ASSERT_TRUE(Shown<Abroad2PhoneWindow>());
        EXPECT_EQ(abroad->phoneModel->id, 1);
        ui()->CloseUI<Abroad2PhoneWindow>();
    }

    static inline testsupport::LocalServer* server = nullptr;
};

TEST_F(PrizesTest, TheWheelLandsOnTheScriptedAreasAndItsPrizesAndABoxFlyOntoThePanels) {
    Abroad2Manager* abroad = StartRewards(server, true);
    const int spins = abroad->gcLogin.bMaxTurntableNum;
    ASSERT_GT(spins, 3);
    ASSERT_EQ(abroad->surplusTurntableNum, spins);
    ASSERT_TRUE(server->Debug("/debug/turntable", R"({"areas":[2,1,4]})"));
    auto wheel = OpenWheel();
    ASSERT_TRUE(wheel);
    ASSERT_FALSE(wheel->boxes().empty());
    BoxItem* first = wheel->boxes()[0].get();
    EXPECT_EQ(first->limit, 1);
    EXPECT_FALSE(first->btn->interactable) << "no spin made yet";

    // Area 2: gold, claimed in the coin window.
    auto gold = SpinTo<Abroad2GetCoinWindow>(wheel);
    ASSERT_TRUE(gold) << server->Log();
    EXPECT_EQ(wheel->lastResult, 1);
    EXPECT_TRUE(Logged("区域ID2"));
    EXPECT_TRUE(first->btn->interactable) << "claimable at one spin";
    ASSERT_NO_FATAL_FAILURE(Claim(gold));
    PanelsShowTheServersBalances(abroad);

    // Area 1: money, claimed in the money window.
    auto money = SpinTo<Abroad2GetMoneyWindow>(wheel);
    EXPECT_TRUE(Logged("区域ID1"));
    ASSERT_NO_FATAL_FAILURE(Claim(money));
    PanelsShowTheServersBalances(abroad);

    // The first box: what it holds, then claimed in the money window.
    ASSERT_TRUE(TestInput::Click(first->gameObject()));
    auto box = Shown<Abroad2GetMoneyWindow>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->claimType, RewardType::TurntableAccumulate);
    ASSERT_NO_FATAL_FAILURE(Claim(box));
    EXPECT_TRUE(first->isClicked);
    EXPECT_FALSE(first->btn->interactable);
    PanelsShowTheServersBalances(abroad);

    // A double tap on draw spends one spin.
    ASSERT_TRUE(TestInput::Click(wheel->view()->drawBtn->gameObject()));
    ASSERT_TRUE(TestInput::Click(wheel->view()->drawBtn->gameObject()));
    ASSERT_TRUE(FramesUntil([&] { return wheel->isStart; }, kWait, 0.02f));
    ASSERT_TRUE(FramesUntil([&] { return !wheel->isStart; }, kWait, 0.02f));
    EXPECT_TRUE(Logged("区域ID4"));
    const json player = ServerPlayer(server);
    EXPECT_EQ(player["surplusTurntableNum"], spins - 3) << "three spins spent on the server";
    EXPECT_EQ(abroad->surplusTurntableNum, spins - 3);
    const json boxes = json::parse(player["turntableExtraList"].get<std::string>());
    EXPECT_EQ(boxes[0]["id"], 1);
    EXPECT_EQ(boxes[0]["state"], 1) << "the box claimed, as stored";
    EXPECT_EQ(boxes[1]["state"], 0);
}

TEST_F(PrizesTest, ThePhonePrizeGoesThroughItsStepsOnTheServersClock) {
    Abroad2Manager* abroad = StartRewards(server);
    EXPECT_EQ(engine::PlayerPrefs::GetString("NEW_USER_PHONE_TIME"),
              Abroad2Manager::calcTime(abroad->gcLogin.time, abroad->gcLogin.phoneDuration));
    ASSERT_TRUE(abroad->phoneModel) << "the first login's phone order";
    EXPECT_EQ(abroad->phoneModel->id, 0);
    const int owed = abroad->phoneModel->ad;

    // 0: its videos, then the address form.
    ASSERT_NO_FATAL_FAILURE(Videos(owed));
    ASSERT_NO_FATAL_FAILURE(AddressTo(abroad));

    // 1: its videos, then Next, to the queue.
    ASSERT_NO_FATAL_FAILURE(Videos(abroad->phoneModel->ad));
    auto phone = OpenPhone();
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->surplusAd, 0);
    ASSERT_NO_FATAL_FAILURE(Next(phone));
    ASSERT_EQ(abroad->phoneModel->id, 2);
    EXPECT_TRUE(phone->view()->step2->activeSelf());
    const int place = abroad->phoneRanking;
    EXPECT_GT(place, 1);
    ui()->CloseUI<Abroad2PhoneWindow>();

    // 2: a round of videos climbs the queue and starts another.
    ASSERT_NO_FATAL_FAILURE(Videos(abroad->phoneModel->ad));
    phone = OpenPhone();
    ASSERT_NO_FATAL_FAILURE(Next(phone));
    EXPECT_EQ(abroad->phoneModel->id, 2);
    EXPECT_LT(abroad->phoneRanking, place);
    EXPECT_GT(abroad->phoneModel->ad, 0) << "a new round";
    ui()->CloseUI<Abroad2PhoneWindow>();

    // Step 2's countdown ends: 3, whose videos put it back at 2.
    ASSERT_TRUE(Clock(abroad->phoneModel->surplus + 1));
    phone = OpenPhone();
    ASSERT_EQ(abroad->phoneModel->id, 3);
    EXPECT_TRUE(phone->view()->step3->activeSelf());
    ui()->CloseUI<Abroad2PhoneWindow>();
    ASSERT_NO_FATAL_FAILURE(Videos(abroad->phoneModel->ad));
    phone = OpenPhone();
    ASSERT_NO_FATAL_FAILURE(Next(phone));
    EXPECT_EQ(abroad->phoneModel->id, 2);
    EXPECT_GT(abroad->phoneModel->surplus, kDay) << "a fresh countdown";
}

TEST_F(PrizesTest, APhoneStepThatTimesOutFailsAndStartsAgain) {
    Abroad2Manager* abroad = StartRewards(server);
    ASSERT_TRUE(abroad->phoneModel);
    ASSERT_NO_FATAL_FAILURE(Videos(abroad->phoneModel->ad));
    ASSERT_NO_FATAL_FAILURE(AddressTo(abroad));
    ASSERT_GT(abroad->phoneModel->ad, 0);
    ASSERT_TRUE(Clock(abroad->phoneModel->surplus + 1));  // with videos owed
    auto phone = OpenPhone();
    ASSERT_TRUE(phone);
    EXPECT_EQ(abroad->phoneModel->type, int(LoopDownType::PhoneFail));
    EXPECT_TRUE(phone->view()->step4->activeSelf());
    EXPECT_EQ(phone->view()->tips4->text, abroad2::Text("abroad24"));
    ASSERT_NO_FATAL_FAILURE(Next(phone));
    EXPECT_EQ(abroad->phoneModel->type, int(LoopDownType::Phone));
    EXPECT_EQ(abroad->phoneModel->id, 1);
    EXPECT_GT(abroad->phoneModel->ad, 0) << "step 1 again, its videos owed";
    EXPECT_TRUE(phone->view()->step1->activeSelf());
}

}  // namespace

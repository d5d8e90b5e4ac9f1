// End to end through the windows against the local server: a cash-out
// order from the offer to paid out, a bubble round, a payment.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/input/TestInput.h"
#include "engine/ui/InputField.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/rewards/overseas/Abroad2AutoWindow.h"
#include "game/rewards/overseas/Abroad2BubbleWindow.h"
#include "game/rewards/overseas/Abroad2CashOrderWindow.h"
#include "game/rewards/overseas/Abroad2CashWindow.h"
#include "game/rewards/overseas/Abroad2MoneyCashWindow.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2TrueCashOrderWindow.h"
#include "game/rewards/overseas/MoneyCashItem.h"
#include "tests/support/OverseasGameTest.h"

using engine::input::TestInput;

namespace {

// Plays the cash-out, bubble and payment flows by pressing the windows' controls and reading what
// the replies leave in Abroad2Manager, mainly cashModel and gcLogin. StartRewards comes first in
// each test, since the offers and balances are read from the manager it returns. After each
// request the test runs frames until the window or manager shows the answer, and only then checks
// the balance, step or tip. One server with raised starting balances serves the suite, while the
// payment test brings its own for another country.
class EconomyTest : public testsupport::OverseasGameTest {
protected:
    // A new player holds enough for the first offers.
    static void SetUpTestSuite() {
        server = new testsupport::LocalServer({.http = true, .rules = [](nlohmann::json& rules) {
                                                   rules["newPlayer"]["cash"] = "25.00";
                                                   rules["newPlayer"]["gold"] = 30000;
                                               }});
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    // Uses the suite's server unless a test passes its own.
    Abroad2Manager* StartRewards(testsupport::LocalServer* on = nullptr) {
        return OverseasGameTest::StartRewards(on ? on : server);
    }
    void ClaimOnce() { OverseasGameTest::ClaimOnce(server); }
    // The player's order of `cashId`, asked for again (its details), once
    // the answer is in (not once the request is out: the old model would
    // read as the new one); null without an answer.
    const LoopDownModel* Refresh(Abroad2Manager* abroad, int cashId) {
        int answered = 0;
        // Subscribed before the request goes out, so the reply cannot slip by uncounted. The
        // handler holds a reference to a local, hence the Release before returning.
        auto counting = Abroad2Manager::cashReplyEvent.Subscribe([&](int) { ++answered; });
        abroad->handleDetailBtn(*abroad->FindOffer(cashId), nullptr);
        const bool in = FramesUntil([&] { return answered > 0; }, kWait, 0.02f);
        counting->Release();
        // Points into the manager's cashModel, so a later reply changes what the caller sees;
        // values needed afterwards have to be copied.
        return in && abroad->cashModel ? &*abroad->cashModel : nullptr;
    }

    static inline testsupport::LocalServer* server = nullptr;
};

TEST_F(EconomyTest, AnOrderGoesFromTheOfferToPaidOutThroughItsSteps) {
    Abroad2Manager* abroad = StartRewards();
    ASSERT_FALSE(abroad->cashMoneyPage.empty());
    // A copy, so that the cost and id stay the same whatever later replies do to the page.
    const BCashModel offer = abroad->cashMoneyPage.front();
    auto overlay = ui()->GetUI<Abroad2AutoWindow>();
    ASSERT_TRUE(TestInput::Click(overlay->view()->moneyPlane->showBtn->gameObject()));
    auto offers = Shown<Abroad2MoneyCashWindow>();
    ASSERT_TRUE(offers);
    ASSERT_TRUE(TestInput::Click(offers->items().front()->cashBtn->gameObject()));
    auto order = Shown<Abroad2CashOrderWindow>();
    ASSERT_TRUE(order) << "the country of a new player has no pay types";
    ASSERT_TRUE(TestInput::Type(kViews + "Abroad2CashOrderWindow/Content/account", "player@pay", false));
    ASSERT_TRUE(TestInput::Type(kViews + "Abroad2CashOrderWindow/Content/accountAgain", "player@pay", false));
    ASSERT_TRUE(TestInput::Click(order->view()->exchangeBtn->gameObject()));
    ASSERT_TRUE(FramesUntil([&] { return !order->sending(); }, kWait, 0.02f));

    // Placed: the order window at step 0, its cost taken.
    auto steps = Shown<Abroad2CashWindow>();
    ASSERT_TRUE(steps);
    ASSERT_TRUE(abroad->cashModel);
    EXPECT_EQ(abroad->cashModel->id, 0);
    // The rules start the player at 25.00, and the order's cost is the only thing taken so far.
    EXPECT_EQ(abroad->gcLogin.sumCash, 25.0 - offer.cost);
    const LoopModel* tmpl = abroad->FindLoop(offer.cashId);
    ASSERT_TRUE(tmpl && !tmpl->ad.empty());
    EXPECT_EQ(abroad->cashModel->ad, tmpl->ad[0]);
    ui()->CloseUI<Abroad2CashWindow>();
    ui()->CloseUI<Abroad2MoneyCashWindow>();

    // Claims lower the videos the step still needs; then Next, and past the
    // later steps' countdowns on the server's clock. Each pass moves the
    // order on or fails the test, so the passes are the template's claims
    // and steps.
    int nexts = 0, claims = 0;
    // With ad = {2, 1, 1}, for example, two claims clear step 0 and three Nexts leave steps 0, 1
    // and 2, so 2 + 3 = 5 passes.
    const int passes = tmpl->ad[0] + int(tmpl->ad.size());
    for (int pass = 0; pass < passes && abroad->cashModel->type != int(LoopDownType::CashTrue); ++pass) {
        // A copy of the order as the pass finds it, since Refresh and Next both replace the model
        // it is compared with.
        const LoopDownModel now = abroad->cashModel.value();
        ASSERT_NE(now.type, int(LoopDownType::Fail)) << "step " << now.id;
        if (now.ad > 0 && now.id == 0) {
            // A fatal assertion in a helper returns only from that helper; this wrapper ends the
            // test as well.
            ASSERT_NO_FATAL_FAILURE(ClaimOnce());
            ++claims;
            const LoopDownModel* after = Refresh(abroad, offer.cashId);
            ASSERT_TRUE(after) << "the order's details answered\n" << server->Log();
            ASSERT_EQ(after->ad, now.ad - 1) << "a claim is one video of the step";
            ui()->CloseUI<Abroad2CashWindow>();  // it covers the board, played next
            continue;
        }
        // From step 1 on no videos are claimed: the server's clock is moved one second past the
        // countdown instead, by 61 seconds for a surplus of 60.
        if (now.ad > 0 || now.surplus > 0) {
            ASSERT_TRUE(server->Debug("/debug/clock", nlohmann::json{{"advanceSeconds", now.surplus + 1}}.dump()));
        }
        // Asked for after the clock has moved, so the window opens on the step as the server now
        // sees it.
        ASSERT_TRUE(Refresh(abroad, offer.cashId)) << "the order's details answered\n" << server->Log();
        auto window = Shown<Abroad2CashWindow>();
        ASSERT_TRUE(window);
        // Widened before multiplying: 30 days come to about 2.6 billion milliseconds, more than a
        // 32-bit int holds.
        clockMs += int64_t(now.surplus + 1) * 1000;  // the client's countdown, on its own clock
        // 70 frames of 0.02 s give the window 1.4 s to take in the new time.
        Frames(70, 0.02f);
        window->OnNext();
        ++nexts;
        ASSERT_TRUE(FramesUntil([&] { return !window->sending(); }, kWait, 0.02f)) << "Next answered";
        // Either sign of progress will do, as the last Next may change the type to CashTrue
        // without raising the id.
        ASSERT_TRUE(abroad->cashModel->id > now.id || abroad->cashModel->type == int(LoopDownType::CashTrue))
            << "Next moves the order on from step " << now.id << "\n" << server->Log();
        ui()->CloseUI<Abroad2CashWindow>();
    }
    // The loop also ends when its passes run out, so the final state is checked on its own.
    ASSERT_EQ(abroad->cashModel->type, int(LoopDownType::CashTrue)) << "paid out";
    EXPECT_EQ(claims, tmpl->ad[0]) << "step 0's videos by claims";
    EXPECT_EQ(nexts, int(tmpl->ad.size())) << "one Next a step";

    // The offer shows it, and is not ordered twice.
    ui()->OpenUI<Abroad2MoneyCashWindow>();
    auto again = Shown<Abroad2MoneyCashWindow>();
    auto* item = dynamic_cast<MoneyCashItem*>(again->items().front().get());
    EXPECT_EQ(item->tipsText->text, abroad2::Text("abroad59"));
    item->tipsBtn->Press();
    EXPECT_TRUE(Logged("tip: " + abroad2::Text("abroad58")));
    // Sent past the window, whose button has just answered with a tip of its own, so that the
    // server has to refuse the second order.
    CGBCash::sendStatic(CashType::Cash, "player@pay", offer.cashId, "", "", "");
    ASSERT_TRUE(FramesUntil([&] { return Logged("tip: " + abroad2::Text("abroad57")); }, kWait, 0.02f))
        << "a refused order";
}

TEST_F(EconomyTest, ABubbleRoundPaysEveryCardAfterItsVideoThenTheExtra) {
    Abroad2Manager* abroad = StartRewards();
    auto overlay = ui()->GetUI<Abroad2AutoWindow>();
    Abroad2BubblePlane* bubble = overlay->view()->bubblePlane.get();
    ASSERT_TRUE(RunUntil([&] { return bubble->isShowing(); }, 5)) << "the bubble after its interval";
    // 200 frames of 0.02 s make 4 s.
    Frames(200, 0.02f);  // past the pages' 3 s
    ASSERT_TRUE(TestInput::Click(bubble->mainBtn->gameObject()));
    auto cards = Shown<Abroad2BubbleWindow>();
    ASSERT_TRUE(cards) << server->Log();
    ASSERT_FALSE(cards->cards().empty());
    Frames(150, 0.02f);  // dealt
    // Balances before the first card, to compare with at the end of the round.
    const double cash = abroad->gcLogin.sumCash;
    const int gold = abroad->gcLogin.currentGold;
    for (auto& card : cards->cards()) {
        // Status 1 marks a card as taken, so one dealt that way needs no click.
        if (card->status == 1) continue;
        // canNext is one static gate for the window, while isActive belongs to the card; both must
        // allow it before a click counts.
        ASSERT_TRUE(FramesUntil([&] { return Abroad2BubbleWindow::canNext && !card->isActive; }, kWait, 0.02f));
        const int videos = ads->rewardShows;
        ASSERT_TRUE(TestInput::Click(card->gameObject()));
        // No frame runs between the click and this check, so the video has to be asked for by the
        // click itself.
        EXPECT_EQ(ads->rewardShows, videos + 1) << "a video per card, whatever the gate counts";
        ASSERT_TRUE(FramesUntil([&] { return Abroad2BubbleWindow::canNext; }, kWait, 0.02f));
        EXPECT_EQ(card->status, 1) << "taken";
    }
    ASSERT_TRUE(FramesUntil([&] { return !cards->isOpen(); }, kWait, 0.02f)) << "the extra's fly-in closes it";
    // The prizes may be money or gold, so a rise in either balance is enough.
    EXPECT_TRUE(abroad->gcLogin.sumCash > cash || abroad->gcLogin.currentGold > gold);
}

TEST_F(EconomyTest, AnAutomaticOfferIsPaidThroughAPayTypeOfThePlayersCountry) {
    // A server of its own, because the country is set by the rules for new players and the suite's
    // server keeps its own rules.
    testsupport::LocalServer indonesia({.http = true, .rules = [](nlohmann::json& rules) {
                                            rules["newPlayer"]["country"] = 1;
                                            rules["newPlayer"]["cash"] = "25.00";
                                        }});
    Abroad2Manager* abroad = StartRewards(&indonesia);
    ASSERT_FALSE(abroad->openPayPage.empty());
    const BCashModel* offer = nullptr;
    // The first automatic offer within the balance is kept; once offer is set, the last condition
    // stops later ones from replacing it.
    for (const BCashModel& o : abroad->cashMoneyPage)
        if (o.auto_ == 1 && o.cost <= abroad->gcLogin.sumCash && !offer) offer = &o;
    ASSERT_TRUE(offer) << "an automatic offer the player can pay";
    abroad->handleCashBtn(*offer, nullptr);
    auto pay = Shown<Abroad2TrueCashOrderWindow>();
    ASSERT_TRUE(pay);
    const std::string rows = kViews + "Abroad2TrueCashOrderWindow/Content/rows/";
    const char* typed[][2] = {{"name", "Sari Dewi"}, {"phone", "81234567"}, {"phoneAgain", "81234567"},
                              {"account", "81234567"}, {"accountAgain", "81234567"}, {"bankBranch", "Jakarta"}};
    // The form's rows depend on the pay type, so text goes only into those that exist.
    for (auto& [row, text] : typed)
        if (engine::GameObject::Find(rows + row)) {
            ASSERT_TRUE(TestInput::Type(rows + row, text, false)) << row;
        }
    ASSERT_TRUE(TestInput::Click(pay->view()->confirmBtn->gameObject()));
    // Ends on a closed window or on an answer that leaves it open, so a refusal shows up in the
    // checks below and not as a timeout.
    ASSERT_TRUE(FramesUntil([&] { return !pay->isOpen() || !pay->sending(); }, kWait, 0.02f));
    EXPECT_TRUE(Logged("tip: " + abroad2::Text("abroad56"))) << indonesia.Log();
    EXPECT_TRUE(abroad->HasPaidOut(offer->cashId));
    EXPECT_FALSE(pay->isOpen());
}

}  // namespace

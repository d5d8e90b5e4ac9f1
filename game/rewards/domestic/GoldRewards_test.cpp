// The domestic gold: the rain from the server's lists (resumed across
// restarts, paced on the wall clock), the gold details and the withdrawal
// of its tiers, the bubble and its reward window.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/TestInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/net/CGBase.h"
#include "game/rewards/domestic/BubblePlane.h"
#include "game/rewards/domestic/GetCashWindow.h"
#include "game/rewards/domestic/GoldInfoWindow.h"
#include "game/rewards/domestic/GoldListManager.h"
#include "game/rewards/domestic/ReceiveGoldWindow.h"
#include "tests/support/DomesticTest.h"
#include "tests/support/RecordingTracker.h"

using engine::PlayerPrefs;
using engine::input::TestInput;
using nlohmann::json;
using vesk::CGBase;
using vesk::RedEnvelopeManager;

namespace {

// Path prefix of the opened windows; the tests append the window's name and the path inside it.
const std::string kViews = "UIFramework/GameUIManager/UIRoot/";

class GoldRewardsTest : public testsupport::DomesticTest {
protected:
    // A move's drop, and its piece's flight onto the gold panel to the end.
    void Drop() {
        // The position is only the start of the flight; what is granted depends on the list and
        // the interval.
        RedEnvelopeManager::Instance()->CheckGold({0, 0, 0});
        Frames(2);
        Landed();
    }
    void Landed() {
        // Waits for both flags, since a drop may first ask the server. The reply handler clears
        // isSendMsg and can set isAddingGold within the same call, so no frame in between looks
        // finished.
        EXPECT_TRUE(FramesUntil([] {
            GoldListManager* g = GoldListManager::Instance();
            return !g->isAddingGold && !g->isSendMsg;
        }));
    }
    // The pieces left as compact JSON, so a whole list compares as one string.
    static std::string Pieces() { return json(GoldListManager::Instance()->remainList).dump(); }
    static void Type(const std::string& path, const std::string& text) {
        engine::GameObject::Find(kViews + path)->GetComponent<engine::ui::InputField>()->set_text(text);
    }
};

// Resuming rests on two stored values, the list's text and the count of granted pieces. This
// covers both branches of Init: the same text keeps the local gold, another text takes the
// server's.
TEST_F(GoldRewardsTest, AListResumesAfterARestartAtThePieceNotYetGranted) {
    Start(Login(7, 0.0, 500, "[10,20,30]"));
    EXPECT_EQ(CGBase::GetPlayerGold(), 500) << "a new list: the server's gold";
    Drop();
    EXPECT_EQ(CGBase::GetPlayerGold(), 510);
    // Past the interval, so the next drop is accepted and grants the second piece: 510 + 20 = 530.
    Later(3.1);
    Drop();
    EXPECT_EQ(CGBase::GetPlayerGold(), 530);
    EXPECT_EQ(PlayerPrefs::GetInt(GoldListManager::kUseCountKey), 2);

    // The same list at the next start: the gold granted here stays, the last piece is next.
    engine::Engine::Reset();
    // The login still says 500, but its list is the stored one, so 530 stays. With a count of 2
    // only the third piece is left.
    Start(Login(7, 0.0, 500, "[10,20,30]"));
    EXPECT_EQ(CGBase::GetPlayerGold(), 530);
    EXPECT_EQ(Pieces(), "[30]");
    // Another list: the server's gold, from its start.
    engine::Engine::Reset();
    // A different text, so the login's 560 replaces the local 530 and the count goes back to 0.
    Start(Login(7, 0.0, 560, "[5,5]"));
    EXPECT_EQ(CGBase::GetPlayerGold(), 560);
    EXPECT_EQ(Pieces(), "[5,5]");
    EXPECT_EQ(PlayerPrefs::GetInt(GoldListManager::kUseCountKey), 0);
}

// Checks the pacing from both sides of the interval, and that a refused drop does not start the
// wait again.
TEST_F(GoldRewardsTest, TwoDropsWithinTheIntervalGrantOnePiece) {
    Start(Login(7, 0.0, 0, "[10,20,30]"));
    Drop();
    Later(2.9);
    Drop();
    EXPECT_EQ(CGBase::GetPlayerGold(), 10);
    // Now 3.1 seconds after the first drop but only 0.2 after the refused one. Had the refusal
    // moved the time, this drop would fail too; instead it adds the second piece, 10 + 20 = 30.
    Later(0.2);
    Drop();
    EXPECT_EQ(CGBase::GetPlayerGold(), 30);
}

// Each row stores its list beforehand and logs in with the same text, so Init resumes and has to
// cope with a count or list that does not fit.
TEST_F(GoldRewardsTest, AStoredCountOrAListThatDoesNotFitIsTakenSafely) {
    struct Row {
        const char* why;
        int storedCount;
        std::string list, pieces;
        int goldAfterDrop;
    } rows[] = {
        {"a count beyond the list", 99, "[10,20,30]", "[]", 100},
        {"a count below zero", -2, "[10,20,30]", "[10,20,30]", 110},
        {"a list that does not read", 0, "[1,", "[]", 100},
        {"a piece below zero adds nothing", 0, "[-5,20]", "[0,20]", 100},
    };
    for (const Row& r : rows) {
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("PlayerId", "7");
        PlayerPrefs::SetString(GoldListManager::kLastGoldListKey, r.list);
        PlayerPrefs::SetInt(GoldListManager::kUseCountKey, r.storedCount);
        CGBase::SetPlayerGold(100);
        // Rows whose list ends up empty ask the server on the drop; this answer brings no list, so
        // their gold must stay at 100.
        fake.AnswerAlways("/gold/list", "TIPS:no new gold yet, try again later");
        // The login's 777 must not show up in the results: a resumed list keeps the stored 100,
        // and an unreadable one returns before the gold is set.
        Start(Login(7, 0.0, 777, r.list));
        EXPECT_EQ(Pieces(), r.pieces) << r.why;
        Drop();
        // A count of -2 starts from the front and adds 10, giving 110. The piece of -5 is granted
        // as 0 and leaves 100.
        EXPECT_EQ(CGBase::GetPlayerGold(), r.goldAfterDrop) << r.why;
    }
    EXPECT_TRUE(Logged("GoldListManager: the login's goldList is not a list"));
    EXPECT_TRUE(Logged("GCLogin.goldList: a piece of -5 counts as 0"));
}

// Follows a list to its end: the drop after the last piece sends the request, and its reply
// replaces gold, list and count together.
TEST_F(GoldRewardsTest, AUsedUpListAsksForTheNextWithTheCountGranted) {
    Start(Login(7, 0.0, 0, "[10]"));
    Drop();
    ASSERT_EQ(CGBase::GetPlayerGold(), 10);
    fake.Answer("/gold/list", R"({"currentGold":600,"goldList":[1,2]})");
    Later(3.1);
    // remainList is empty here, so this drop asks for a list instead of taking a piece.
    Drop();
    Landed();
    // The request carries the state before the reply: 10 gold and one piece granted.
    EXPECT_EQ(Sent("/gold/list"), (std::vector<json>{{{"userID", 7}, {"currentGold", 10}, {"useCount", 1}}}));
    // The reply sets 600, then its first piece adds 1. The count is reset to 0 and raised to 1 by
    // that same piece, which leaves [2].
    EXPECT_EQ(CGBase::GetPlayerGold(), 601) << "the server's gold and the new list's first piece";
    EXPECT_EQ(Pieces(), "[2]");
    EXPECT_EQ(PlayerPrefs::GetString(GoldListManager::kLastGoldListKey), "[1,2]");
    EXPECT_EQ(PlayerPrefs::GetInt(GoldListManager::kUseCountKey), 1);
}

TEST_F(GoldRewardsTest, TheGoldPanelShowsTheGoldAndOpensTheDetails) {
    auto tracker = testsupport::RecordingTracker::Install();
    Start(Login(7, 12.5, 4321));
    EXPECT_EQ(TextOf(std::string(kEntries) + "goldPlane/content/num"), "4321");
    // A change through the overseas bookkeeping shows here too.
    vesk::GCLogin other;
    // Goes through the login message instead of the manager; the panel follows because it listens
    // to the gold change itself.
    other.SetCurrentGold(4400, true, false);
    EXPECT_EQ(TextOf(std::string(kEntries) + "goldPlane/content/num"), "4400");
    ASSERT_TRUE(TestInput::Click(std::string(kEntries) + "goldPlane/content/plus"));
    Frames(20);
    EXPECT_TRUE(ui()->GetUI<GoldInfoWindow>());
    const auto* e = tracker->Last("clickGoldPlane");
    ASSERT_TRUE(e);
    // The event carries the balances at the time of the click, so the gold is 4400 and no longer
    // the login's 4321.
    EXPECT_EQ(e->parameters, (VeskGames::Tracking::TrackParameters{
                                 {"playerId", "7"}, {"playerMoney", "12.50"}, {"playerGold", "4400"}}));
    EXPECT_EQ(TextOf(kViews + "GoldInfoWindow/Content/gold/bar/progress"), "<color=#FFFFFF>4400</color>/1000000");
    EXPECT_EQ(TextOf(kViews + "GoldInfoWindow/Content/money/bar/progress"), "<color=#FFFFFF>12.50</color>/100");
}

// Rows come in pairs around each limit, one just below it and one exactly on it, which pins the
// comparison as "less than" for the refusal.
TEST_F(GoldRewardsTest, ATierOpensTheWithdrawalOnlyWhenItIsReached) {
    struct Row {
        const char* button;
        double money;
        int gold;
        std::string tip;
        GoldInfoCashType tier;
    } rows[] = {
        {"gold", 0, 999999, rewards::Text("goldLimit"), {}},
        {"gold", 0, 1000000, "", GoldInfoCashType::One},
        {"money", 99.99, 0, rewards::Text("cashLimit", {"100"}), {}},
        {"money", 100, 0, "", GoldInfoCashType::Two},
        {"money2", 199.99, 0, rewards::Text("cashLimit", {"200"}), {}},
        {"money2", 200, 0, "", GoldInfoCashType::Three},
    };
    for (const Row& r : rows) {
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        // The gold tier's sync gets a list with a single 0, so the reply leaves the gold at
        // 1,000,000.
        fake.AnswerAlways("/gold/list", R"({"currentGold":1000000,"goldList":[0]})");
        Start(Login(7, r.money, r.gold, "[]"));
        ui()->OpenUI<GoldInfoWindow>();
        Frames(20);
        MarkLog();
        ASSERT_TRUE(TestInput::Click(kViews + "GoldInfoWindow/Content/" + r.button + "/get"));
        Frames(20);
        auto cash = ui()->GetUI<GetCashWindow>();
        // A row with a tip expects a refusal, so no withdrawal window may exist; the tier is
        // compared only in the other rows.
        if (!r.tip.empty()) {
            EXPECT_TRUE(TippedText(r.tip)) << r.button << " " << r.money << " " << r.gold;
            EXPECT_FALSE(cash);
            continue;
        }
        ASSERT_TRUE(cash) << r.button;
        EXPECT_EQ(cash->tier, r.tier);
        EXPECT_EQ(TextOf(kViews + "GetCashWindow/Content/form/cashLimit"),
                  rewards::Text("cashLimit", {std::to_string(int(r.tier))}));
    }
    // Counted over the whole loop: the refused gold row returns before the sync, and the money
    // tiers do not ask for a list.
    EXPECT_EQ(fake.Count("/gold/list"), 1) << "the gold tier syncs the rain first";
}

// Covers acceptance and refusal for both requests. A refusal shows the server's TIP, or "ERROR"
// when it sends none, as in the last row.
TEST_F(GoldRewardsTest, AWithdrawalIsSentOnceAndItsConfirmationShowsTheOrder) {
    struct Row {
        GoldInfoCashType tier;
        std::string path, reply;
        json body;
        bool ok;
        std::string tip;
    } rows[] = {
        {GoldInfoCashType::One, "/gold/cash", R"({"result":true,"isCash":true,"currentGold":5,"uuid":"abcdefghijkl"})",
         {{"userID", 7}, {"cashId", 1}, {"account", "a@b"}, {"phoneNumber", "00000000"}, {"realName", "Li"}}, true, ""},
        {GoldInfoCashType::Three, "/cash/trigger/v2", R"({"isCash":true,"surplusCash":10,"uuid":"abcdefghijkl"})",
         {{"userID", 7}, {"cashNum", 200}, {"aliPayAccount", "a@b"}, {"phoneNumber", "00000000"}, {"realName", "Li"}},
         true, ""},
        {GoldInfoCashType::Two, "/cash/trigger/v2", R"({"isCash":false,"surplusCash":210,"TIP":"this amount cannot be withdrawn"})",
         {{"userID", 7}, {"cashNum", 100}, {"aliPayAccount", "a@b"}, {"phoneNumber", "00000000"}, {"realName", "Li"}},
         false, "this amount cannot be withdrawn"},
        {GoldInfoCashType::One, "/gold/cash", R"({"result":false,"currentGold":1000005})",
         {{"userID", 7}, {"cashId", 1}, {"account", "a@b"}, {"phoneNumber", "00000000"}, {"realName", "Li"}}, false,
         "ERROR"},
    };
    for (const Row& r : rows) {
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        Start(Login(7, 210, 1000005, "[]"));
        // Set directly in place of a tap in the gold details, and before OpenUI, since the window
        // copies the tier on loading.
        GoldInfoWindow::GoldInfoCashTypeChosen = r.tier;
        ui()->OpenUI<GetCashWindow>();
        Frames(20);
        MarkLog();
        // Both fields are still empty and the name is checked first, so the tip asks for the name.
        TestInput::Click(kViews + "GetCashWindow/Content/form/submit/label");
        Frames(1);
        EXPECT_TRUE(TippedText(rewards::Text("shuruxingming")));
        // The spaces around the name must be gone in the request, where realName is "Li". With the
        // name filled in, the next tip asks for the account.
        Type("GetCashWindow/Content/form/name", " Li ");
        TestInput::Click(kViews + "GetCashWindow/Content/form/submit/label");
        Frames(1);
        EXPECT_TRUE(TippedText(rewards::Text("shuruzhanghao")));
        Type("GetCashWindow/Content/form/account", "a@b");
        fake.Answer(r.path, r.reply);
        // Requests are compared with the number sent so far, because several rows use the same
        // path.
        const size_t before = Sent(r.path).size();
        MarkLog();
        ui()->GetUI<GetCashWindow>()->OnSubmit();
        // Called straight after the first, before a reply can clear isHaveSub, so it must return
        // without sending.
        ui()->GetUI<GetCashWindow>()->OnSubmit();
        ASSERT_TRUE(FramesUntil([&] { return !ui()->GetUI<GetCashWindow>()->isHaveSub; }));
        ASSERT_EQ(Sent(r.path).size(), before + 1) << "one at a time";
        EXPECT_EQ(Sent(r.path).back(), r.body);
        engine::GameObject* confirm = engine::GameObject::Find(kViews + "GetCashWindow/Content/confirm");
        // The confirmation is switched off on loading, and Find is expected to return null for it
        // unless an accepted reply has switched it on.
        EXPECT_EQ(confirm != nullptr, r.ok) << r.reply;
        if (r.ok) {
            EXPECT_EQ(TextOf(kViews + "GetCashWindow/Content/confirm/account"), "a@b");
            // The order id abcdefghijkl is cut to its first 8 characters, followed by player id 7.
            EXPECT_EQ(TextOf(kViews + "GetCashWindow/Content/confirm/id"), "abcdefgh7");
        } else {
            EXPECT_TRUE(TippedText(r.tip)) << r.reply;
        }
    }
    // Refers to the last row, where the refusal still carries a balance that the handler takes
    // over.
    EXPECT_EQ(CGBase::GetPlayerGold(), 1000005) << "the refused gold withdrawal's balance";
}

// Follows the bubble from showing through the tap and the reward window to the landed gold. The
// empty gold list keeps the rain from adding anything in between.
TEST_F(GoldRewardsTest, TheBubbleShowsOnlyWithBubblesLeftAndItsGoldFliesIn) {
    vesk::RedPacketConfig config = Config();
    config.abroad_BubbleInterval = 1;
    // Zero and a negative count both mean that no bubble is left, even with the interval set to 1.
    for (int left : {0, -1}) {
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        Start(Login(7, 0.0, 0, "[]", left), config);
        Frames(120);
        EXPECT_FALSE(BubblePlane::Only()->isShowing()) << left;
    }
    engine::Engine::Reset();
    PlayerPrefs::DeleteAll();
    auto tracker = testsupport::RecordingTracker::Install();
    Start(Login(7, 0.0, 100, "[]", 3), config);
    ASSERT_TRUE(FramesUntil([] { return BubblePlane::Only()->isShowing(); }, 3));
    // The reply already names the final balance, 150, yet the checks below expect the stored gold
    // to stay at 100 until the flight ends.
    fake.Answer("/bubble/receive", R"({"gold":50,"surplusBubbleCount":2,"currentGold":150})");
    ASSERT_TRUE(TestInput::Click(std::string(kEntries) + "bubbleBox/bubble"));
    ASSERT_TRUE(FramesUntil([this] { return ui()->GetUI<ReceiveGoldWindow>() != nullptr; }));
    EXPECT_FALSE(BubblePlane::Only()->isShowing());
    // The count kept from the login drops from 3 to the reply's 2.
    EXPECT_EQ(RedEnvelopeManager::Instance()->GcLogin.surplusBubbleCount, 2);
    EXPECT_EQ(tracker->Count("clickBubblePlane"), 1);
    Frames(20);
    EXPECT_EQ(TextOf(kViews + "ReceiveGoldWindow/Content/amount"), "+50<size=40>Gold</size>");
    ASSERT_TRUE(TestInput::Click(kViews + "ReceiveGoldWindow/Content/confirm"));
    Frames(20);
    // The confirm tap only starts the flight; 20 frames later the 50 gold is still on its way.
    EXPECT_EQ(CGBase::GetPlayerGold(), 100) << "not before it lands";
    Frames(180);
    EXPECT_EQ(CGBase::GetPlayerGold(), 150) << "added when it lands";
}

}  // namespace

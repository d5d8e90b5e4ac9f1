// The continue window and the pass-gift window as the player meets them.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/input/TestInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/TipsManager.h"
#include "game/frame/UIManager.h"
#include "game/net/CGBase.h"
#include "game/puzzle/windows/ContinueWindow.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/windows/PassGiftBagWindow.h"
#include "game/puzzle/PropPanel.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "tests/support/FakeAdAdapter.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/PuzzleTest.h"

using engine::PlayerPrefs;
using engine::input::TestInput;

namespace {

class LevelWindowsTest : public testsupport::PuzzleTest {
protected:
    // The result is null when the manager returns no window and also when the window is of another
    // class, so the tests assert it before reading any field.
    template <class W>
    W* Window(WindowType type) {
        return dynamic_cast<W*>(UIManager::Instance()->GetWindow(type));
    }
    // Three things must agree: the window exists, its object is active and the manager counts it
    // as showing. Checks after a close ask the manager alone.
    bool Showing(WindowType type) {
        UIWindowBase* w = UIManager::Instance()->GetWindow(type);
        return w && w->gameObject()->activeSelf() && UIManager::Instance()->IsShowing(type);
    }
    // Lets the opening animation end, then clicks through the event system.
    void ClickWhenShown(const engine::Ref<engine::ui::Button>& b) {
        Frames(40);
        // A fatal assertion in a helper leaves only the helper. The calling test runs on after a
        // null button, but is already marked as failed.
        ASSERT_TRUE(b);
        EXPECT_TRUE(TestInput::Click(b->gameObject())) << b->gameObject()->name;
    }
    bool IntroRunning() { return engine::GameObject::Find("textAnimObj") != nullptr; }
};

TEST_F(LevelWindowsTest, ContinueFromTheTitleStartsTheStoredLevel) {
    GameManager* g = LoadStoredRun(4, 7000);
    g->Play();
    auto* w = Window<ContinueWindow>(WindowType::ContinueWindow);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->level->text, "4");
    EXPECT_EQ(w->score->text, "7000");
    ClickWhenShown(w->ctn);
    EXPECT_FALSE(UIManager::Instance()->IsShowing(WindowType::ContinueWindow));
    EXPECT_TRUE(g->isPlaying);
    EXPECT_EQ(g->level(), 4);
    EXPECT_EQ(g->score(), 7000);
}

TEST_F(LevelWindowsTest, ContinueAfterALostLevelRestartsItAtItsStartScore) {
    GameManager* g = LoadStoredRun(5, 300);
    g->ContinueGame();
    ASSERT_TRUE(RunUntil([&] { return g->IsBoardIdle(); }, 10));
    // The run now stands at 800. The window below must still offer 300, the score the level began
    // with, so the 500 gained in the lost attempt do not survive the restart.
    g->AddScore(500, true);
    g->Failure();
    // One step more than the lost moment lasts, so the continue window is looked up after that
    // moment has run out.
    Frames(GameManager::kLostMomentSteps + 1, 0.02f);  // "No more moves" first
    auto* w = Window<ContinueWindow>(WindowType::ContinueWindow);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->score->text, "300");
    ClickWhenShown(w->ctn);
    EXPECT_TRUE(g->isPlaying);
    EXPECT_FALSE(g->isBreak);
    EXPECT_EQ(g->level(), 5);
    EXPECT_EQ(g->score(), 300);
}

// One row of the table: the stored score, whether a video is ready, and how many runs must be in
// the saved records after the click.
struct NewGameCase {
    int score;
    bool video;
    size_t saved;
};

class NewGameTest : public LevelWindowsTest, public ::testing::WithParamInterface<NewGameCase> {};

TEST_P(NewGameTest, NeedsAVideoAndPutsANonZeroRunAside) {
    const NewGameCase c = GetParam();
    GameManager* g = LoadStoredRun(6, c.score);
    testsupport::FakeAdAdapter::Install()->ready = c.video;
    // The window is opened directly with the same level and score as the stored run, so no title
    // screen or lost level is needed to reach its video button.
    UIManager::Instance()->ShowWindow(WindowType::ContinueWindow, std::make_shared<ContinueData>(6, c.score));
    auto* w = Window<ContinueWindow>(WindowType::ContinueWindow);
    ASSERT_TRUE(w);
    ClickWhenShown(w->ad);
    EXPECT_FALSE(UIManager::Instance()->IsShowing(WindowType::ContinueWindow));
    // Expected in all three cases, so this message marks the press itself and does not prove that
    // a new game began.
    EXPECT_TRUE(Logged("广告,并开始新游戏"));
    const RecordsData saved = GameData::ReadRecords();
    // Fatal on purpose: the block below indexes the first entry, which must exist. A score of 0
    // with a video saves nothing, while 7000 with a video saves one run.
    ASSERT_EQ(saved.list.size(), c.saved);
    if (c.saved) {
        EXPECT_EQ(saved.list[0].level, 6);
        EXPECT_EQ(saved.list[0].score, c.score);
    }
    // Without a video the old run stays at level 6, nothing is played and a tip appears. With one,
    // play starts at level 1 and no tip is shown.
    EXPECT_EQ(g->isPlaying, c.video);
    EXPECT_EQ(g->level(), c.video ? 1 : 6);
    EXPECT_EQ(TipsManager::Instance()->tipIsPlaying, !c.video);
}

INSTANTIATE_TEST_SUITE_P(Runs, NewGameTest,
                         ::testing::Values(NewGameCase{7000, false, 0}, NewGameCase{0, true, 0},
                                           NewGameCase{7000, true, 1}),
                         [](const ::testing::TestParamInfo<NewGameCase>& info) {
                             // Test names must be unique within the suite. Score 7000 occurs
                             // twice, so the video suffix is what separates Score7000WithVideo
                             // from Score7000WithoutVideo.
                             return "Score" + std::to_string(info.param.score) +
                                    (info.param.video ? "WithVideo" : "WithoutVideo");
                         });

TEST_F(LevelWindowsTest, TheFirstGiftAtLevelTwoShowsOneOfOneAndClosingStartsTheIntro) {
    // Level 2 with gift level 1 means one passed level, which gives the label 1/1. The gift counts
    // as open because 1 is below the current level 2.
    GameManager* g = LoadStoredRun(2, 1200, 1);
    g->ContinueGame();
    auto* w = Window<PassGiftBagWindow>(WindowType::PassGiftBagWindow);
    ASSERT_TRUE(w);
    EXPECT_TRUE(Showing(WindowType::PassGiftBagWindow));
    EXPECT_EQ(w->percent->text, "1/1");
    EXPECT_TRUE(w->isGift);
    // The claim button is enabled from the levels alone, even while its parent layer is hidden.
    // Whether a claim can be made is decided separately by isInit.
    EXPECT_TRUE(w->ad->interactable);
    EXPECT_FALSE(w->top->activeSelf()) << "the claim needs the reward layer";
    EXPECT_TRUE(w->noClaim->activeSelf());
    EXPECT_FALSE(IntroRunning());
    Frames(40);
    // The share is 1/1, so the fill ends at 1 * (MaxLen - 64) + 64, which is MaxLen. The frames
    // before this let its 0.6 second tween finish.
    EXPECT_NEAR(w->len->sizeDelta.x, w->MaxLen, 0.5f);
    ClickWhenShown(w->closeBtn[0]);
    EXPECT_TRUE(IntroRunning());
    // The intro has to be over before the second half, otherwise its leftover object would make
    // the last intro check fail.
    ASSERT_TRUE(RunUntil([&] { return g->IsBoardIdle(); }, 10));

    // From the HUD during the level: closing does not start another intro.
    TestInput::Click(g->propPanl->gift->gameObject());
    EXPECT_TRUE(Showing(WindowType::PassGiftBagWindow));
    // The window pointer from the first opening is still used here. InitView has overwritten its
    // fields, and this flag is what makes OnHide skip StartIntro.
    EXPECT_TRUE(w->isPlaying);
    ClickWhenShown(w->closeBtn[0]);
    Frames(5);
    EXPECT_FALSE(IntroRunning());
    EXPECT_EQ(g->starsShow->TileCount(), 100);
}

class GiftClaimTest : public LevelWindowsTest {
protected:
    // Prepares level 4 with gift level 2: three levels are passed, so gifts 2 and 3 are both open.
    // isInit must be set before ContinueGame, because InitView picks the claim layer or the plain
    // OK when the window is shown. The login comes first as well, since its 100 gold is the
    // balance that later answers are measured against. Returns null if the login never succeeds,
    // so callers assert the result.
    PassGiftBagWindow* OpenWithTwoGifts() {
        GameManager* g = LoadStoredRun(4, 5000, 2);
        g->isInit = true;
        server.AnswerAlways("/login/v2", R"({"id":1,"currentGold":100})");
        Abroad2Manager* abroad = Abroad2Manager::Instance();
        abroad->StartServer({server.Url()});
        if (!FramesUntil([abroad] { return abroad->isLoginSuccess; })) return nullptr;
        fake = testsupport::FakeAdAdapter::Install();
        g->ContinueGame();
        return Window<PassGiftBagWindow>(WindowType::PassGiftBagWindow);
    }
    void Answer(const std::string& body) { server.Answer("/b/receive/reward", body); }
    int Claims() const { return server.Count("/b/receive/reward"); }
    testsupport::FakeGameServer server;
    std::shared_ptr<testsupport::FakeAdAdapter> fake;
};

TEST_F(GiftClaimTest, TwoGiftsAreClaimedOneAfterTheOther) {
    PassGiftBagWindow* w = OpenWithTwoGifts();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->percent->text, "3/2");
    EXPECT_TRUE(w->top->activeSelf());
    EXPECT_TRUE(game()->propPanl->sequence.IsPlaying());
    // A type other than Coin, so the test can see the claim borrow currType for the request and
    // hand the old value back afterwards.
    Abroad2Manager::Instance()->currType = RewardType::Turntable;

    Answer(R"({"currentGold":150})");
    ClickWhenShown(w->ad);
    TestInput::Click(w->ad->gameObject());  // a second tap before the answer asks for nothing
    // The fake video closes at once here, so the click has already gone through SendClaim, which
    // sets Coin. The answer has not been handled yet.
    EXPECT_EQ(Abroad2Manager::Instance()->currType, RewardType::Coin);
    ASSERT_TRUE(FramesUntil([&] { return game()->giftLevel() == 3; }));
    ASSERT_EQ(Claims(), 1);
    EXPECT_EQ(server.Requests().back().path, "//b/receive/reward");
    // The id is 3, the number of passed levels, and not the gift level 2. Both gifts are therefore
    // claimed with the same level, and the server's answer decides what was gained.
    EXPECT_EQ(server.Requests().back().body, R"({"userID":1,"id":3,"operateType":2})");
    EXPECT_EQ(Abroad2Manager::Instance()->currType, RewardType::Turntable);
    EXPECT_EQ(fake->rewardShows, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("giftLevel"), 3);
    EXPECT_EQ(vesk::CGBase::GetPlayerGold(), 150);
    // After the first payment the gift level is 3, which is not above the 3 passed levels.
    // FlyInEnded therefore runs InitView again instead of closing, and that also turns the coin
    // text back into question marks.
    EXPECT_EQ(w->percent->text, "3/3") << "bounced and shown again";
    EXPECT_EQ(w->coin->text, "????");
    EXPECT_TRUE(Showing(WindowType::PassGiftBagWindow));
    EXPECT_TRUE(w->ad->interactable);

    Answer(R"({"currentGold":230})");
    ClickWhenShown(w->ad);
    ASSERT_TRUE(FramesUntil([&] { return game()->giftLevel() == 4; }));
    // The answer has no bonus, so the gain is the difference in gold: 230 - 150 = 80. The text
    // stays because the window closes this time and InitView does not reset it.
    EXPECT_EQ(w->coin->text, "80");
    EXPECT_FALSE(w->ad->interactable);
    EXPECT_FALSE(UIManager::Instance()->IsShowing(WindowType::PassGiftBagWindow));
    EXPECT_FALSE(game()->propPanl->sequence.IsPlaying()) << "no gift left: the HUD gift stops wiggling";
    EXPECT_TRUE(IntroRunning()) << "a level-start gift window always ends with the intro";
}

TEST_F(GiftClaimTest, AFailedClaimIsToldAndMadeAgainWithoutAnotherVideo) {
    PassGiftBagWindow* w = OpenWithTwoGifts();
    ASSERT_TRUE(w);
    Abroad2Manager::Instance()->currType = RewardType::Turntable;
    // Refused, lost or unreadable: the claim ends with a toast, the gift
    // level stays, and the next press claims again for the video watched.
    const struct {
        const char* answer;
        const char* toast;
    } cases[] = {{"TIPS:not now", "not now"},
                 {"", "Network error. Please try again later."},
                 {"{\"currentGold\":1e99}", "Network error. Please try again later."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const int before = Claims();
        Answer(c.answer);
        ClickWhenShown(w->ad);
        // Both conditions are needed: the server counts the request before the window has handled
        // the answer, and the button is free only after the error action has run.
        ASSERT_TRUE(FramesUntil([&] { return Claims() == before + 1 && !w->claiming(); }));
        EXPECT_EQ(TipsManager::Instance()->tips->text, c.toast);
        EXPECT_TRUE(Showing(WindowType::PassGiftBagWindow));
        EXPECT_EQ(Abroad2Manager::Instance()->currType, RewardType::Turntable);
        EXPECT_EQ(game()->giftLevel(), 2);
        // The toast must be gone before the next round, so that each round checks the toast of its
        // own claim.
        ASSERT_TRUE(RunUntil([] { return !TipsManager::Instance()->tipIsPlaying; }, 3));
    }
    // Three claims were sent for one video. Only a readable answer clears videoEarned_, so the
    // later presses went straight to SendClaim.
    EXPECT_EQ(fake->rewardShows, 1);

    // Paid before (nothing gained, no bonus): the gift level catches up with
    // the three passed levels instead of asking again for ever.
    Answer(R"({"currentGold":100,"bonusNum":0})");
    ClickWhenShown(w->ad);
    ASSERT_TRUE(FramesUntil([&] { return !UIManager::Instance()->IsShowing(WindowType::PassGiftBagWindow); }));
    EXPECT_EQ(fake->rewardShows, 1);
    // Gold 100 against the login's 100 is a gain of 0, so the gift level becomes max(2, 3 + 1) =
    // 4. Gift 3 is skipped too, and no gift is left open.
    EXPECT_EQ(game()->giftLevel(), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("giftLevel"), 4);
}

TEST_F(GiftClaimTest, TheVideoComesFirstAndOneLeftEarlyClaimsNothing) {
    PassGiftBagWindow* w = OpenWithTwoGifts();
    ASSERT_TRUE(w);
    // Keeps the video open until the test ends it, so the state between the press and the payment
    // can be checked.
    fake->closeAtOnce = false;
    ClickWhenShown(w->ad);
    EXPECT_EQ(fake->rewardShows, 1);
    EXPECT_EQ(Claims(), 0) << "nothing is claimed before the video has paid";
    fake->DismissLast();  // left early
    Frames(5);
    EXPECT_FALSE(w->claiming()) << "the button works again at once";
    EXPECT_EQ(Claims(), 0);

    Answer(R"({"currentGold":150,"bonusNum":50})");
    TestInput::Click(w->ad->gameObject());
    EXPECT_EQ(fake->rewardShows, 2);
    // Watched to the end this time: the earned callback sends the claim. The first video left no
    // credit behind, which is why a second one was shown.
    fake->CloseLast();
    ASSERT_TRUE(FramesUntil([&] { return game()->giftLevel() == 3; }));
    EXPECT_EQ(Claims(), 1);
    EXPECT_EQ(vesk::CGBase::GetPlayerGold(), 150);
}

TEST_F(GiftClaimTest, WithoutTheRewardLayerTheClaimOnlyCloses) {
    PassGiftBagWindow* w = OpenWithTwoGifts();
    ASSERT_TRUE(w);
    // Changed after the window opened, so the claim layer is still visible. Claim reads the flag
    // at the press and returns before it marks itself busy or asks for a video.
    game()->isInit = false;
    w->Claim();
    Frames(5);
    EXPECT_EQ(Claims(), 0);
    EXPECT_FALSE(UIManager::Instance()->IsShowing(WindowType::PassGiftBagWindow));
    EXPECT_EQ(game()->giftLevel(), 2);
}

}  // namespace

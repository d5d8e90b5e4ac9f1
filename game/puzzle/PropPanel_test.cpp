/*
 * Checks the in-level panel against a loaded main scene with a one-row board, apart from the score
 * step, which is tested as a plain static function. The tests call the panel's methods or click
 * its buttons, advance time with Frames, and read back texts, angles and sizes. Frame counts are
 * chosen from the panel's own timings, so changing a duration or step size there means recomputing
 * them here.
 */
#include "game/puzzle/PropPanel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/TestInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/windows/GainPropData.h"
#include "game/puzzle/effects/ScreenTextScript.h"
#include "tests/support/PuzzleTest.h"

using engine::input::TestInput;

// The rows sit on both sides of the border at 50: a gap of 51 moves by 51 / 25 = 2, while a gap of
// 50 moves by 3. The row from 49 to 50 checks the cap at the target.
TEST(PropPanelScoreTest, CountsAQuarterOfTheGapThenByThrees) {
    struct {
        int shown, target, next;
    } cases[] = {{0, 1000, 40}, {0, 51, 2}, {0, 50, 3}, {40, 50, 43}, {49, 50, 50}, {100, 100, 100}, {100, 40, 40}};
    for (auto c : cases)
        EXPECT_EQ(PropPanel::NextDisplayedScore(c.shown, c.target), c.next) << c.shown << " -> " << c.target;
    // A whole count never passes its target and ends on it.
    int shown = 0, steps = 0;
    // The limit on steps ends the loop even if the count should stall.
    while (shown != 1234 && steps < 1000) {
        const int next = PropPanel::NextDisplayedScore(shown, 1234);
        ASSERT_GT(next, shown);
        ASSERT_LE(next, 1234);
        shown = next;
        ++steps;
    }
    EXPECT_EQ(shown, 1234);
}

class PropPanelTest : public testsupport::PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        LoadMain();
        SetBoard({"0123"});
        hud = PropPanel::Instance();
    }
    PropPanel* hud = nullptr;
    // Finds a prop banner by the name its clone gets; board messages are renamed and do not match.
    static ScreenTextScript* Banner() {
        engine::GameObject* go = engine::GameObject::Find("ScreenText(Clone)");
        return go ? go->GetComponent<ScreenTextScript>() : nullptr;
    }
};

TEST_F(PropPanelTest, ScoreTextJumpsAtOnceOrCountsFrameByFrame) {
    hud->SetScore(500, true);
    EXPECT_EQ(hud->score->text, "500");
    hud->SetScore(1500, false);
    EXPECT_EQ(hud->score->text, "500");
    Frames(1);
    // The gap of 1000 gives a first step of 1000 / 25 = 40.
    EXPECT_EQ(hud->score->text, "540");
    Frames(200);
    EXPECT_EQ(hud->score->text, "1500");
}

TEST_F(PropPanelTest, BonusCountsDownByTwentyEveryTenthOfASecond) {
    hud->ShowOrHideReward(false);
    EXPECT_EQ(hud->txtRewardScore->color, engine::Color::white());
    hud->SetRewardScore(2000, 2000, true);
    EXPECT_EQ(hud->txtRewardScore->text, "Bonus 2000");
    hud->SetRewardScore(1920, 2000, false);
    EXPECT_EQ(hud->txtRewardScore->text, "Bonus 1980") << "the first step is at once";
    // Five frames of 0.02 s make 0.1 s, enough for one more step of 20.
    Frames(5, 0.02f);
    EXPECT_EQ(hud->txtRewardScore->text, "Bonus 1960");
    // 0.4 s more covers the two steps left, 1940 and 1920, and shows that the count then stays
    // put.
    Frames(20, 0.02f);
    EXPECT_EQ(hud->txtRewardScore->text, "Bonus 1920");
    EXPECT_EQ(hud->rewardScore(), 1920);
    hud->SetRemainStars(4);
    EXPECT_EQ(hud->txtRemainStars->text, "4 tiles left");
    hud->ShowOrHideReward(true);
    EXPECT_EQ(hud->txtRemainStars->color.a, 0);
}

TEST_F(PropPanelTest, PropButtonsUseTheLastPropThenAskForOne) {
    GameManager* g = game();
    // With one prop left, the first press uses it and the second finds none.
    g->SetCount(PrefsType::coinAddCount, 1);
    EXPECT_EQ(hud->coinAddCount->text, "1");
    g->isRecheck = true;
    ASSERT_TRUE(TestInput::Click(hud->coinAdd->gameObject()));
    EXPECT_EQ(g->scoreMul, 2);
    EXPECT_FALSE(g->isRecheck) << "a prop used during the countdown earns one more";
    EXPECT_EQ(g->coinAddCount(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("coinAddCount", -1), 0);
    EXPECT_EQ(hud->coinAddCount->text, "+");
    // The button is inert by now, so the second press below calls PropButton directly instead of
    // clicking.
    EXPECT_FALSE(hud->coinAdd->interactable);
    ScreenTextScript* banner = Banner();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->txt->text, "Double Score");

    // None left: no prop, the gain-prop window for this prop at 2000 gold,
    // and the countdown held while it is open.
    hud->PropButton(PrefsType::coinAddCount, g->coinAddCount());
    EXPECT_EQ(g->scoreMul, 2);
    EXPECT_TRUE(g->isAD);
    const auto& shown = UIManager::Instance()->requests.back();
    EXPECT_EQ(shown.type, WindowType::GainPropWindow);
    auto data = std::dynamic_pointer_cast<GainPropData>(shown.data);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->type, PrefsType::coinAddCount);
    EXPECT_EQ(data->coin, 2000);
    // Opening the window changes no count.
    EXPECT_EQ(g->coinAddCount(), 0);
}

TEST_F(PropPanelTest, DoubleScoreThenPopOneScoresTenAndResetsTheMultiplier) {
    GameManager* g = game();
    auto show = SetBoard({"0123"});
    // Starts from zero so the final score is that of the single pop.
    g->SetScore(0, true);
    hud->PropButton(PrefsType::coinAddCount, g->coinAddCount());
    hud->PropButton(PrefsType::popOneCount, g->popOneCount());
    // Props stay locked while pop-one waits for its tile.
    EXPECT_FALSE(hud->random->interactable);
    g->MouseDownStarHandler(show->TileAt(P(2, 9))->gameObject());
    // Waits for both the score and a settled board, since the buttons and the tile count are
    // checked next.
    ASSERT_TRUE(RunUntil([&] { return g->score() > 0 && g->IsBoardIdle(); }, 3));
    EXPECT_EQ(g->score(), 10);
    // The doubling is spent on this one pop.
    EXPECT_EQ(g->scoreMul, 1);
    EXPECT_TRUE(hud->random->interactable);
    // Four tiles less the popped one.
    EXPECT_EQ(show->TileCount(), 3);
}

// The banner rises 50 into place while its text turns yellow, stays 2 s,
// rises 50 more while fading, then goes; all of it on unscaled time.
TEST_F(PropPanelTest, BannerPlaysOnUnscaledTimeAndDestroysItself) {
    // With scaled time stopped, movement of the banner can only come from unscaled time.
    engine::Time::timeScale = 0;
    hud->PropButton(PrefsType::randomCount, 3);
    ScreenTextScript* banner = Banner();
    ASSERT_TRUE(banner);
    engine::Transform* t = banner->transform();
    const engine::Vector2 home = banner->pos;
    EXPECT_EQ(banner->txt->text, "Shuffle");
    // It starts 50 below its resting place and fully transparent.
    EXPECT_FLOAT_EQ(t->anchoredPosition.y, home.y - 50);
    EXPECT_FLOAT_EQ(banner->txt->color.a, 0);
    Frames(1, 0.05f);  // Start
    // Half a second, after which the rise is over and the text is opaque yellow.
    Frames(10, 0.05f);
    EXPECT_FLOAT_EQ(t->anchoredPosition.y, home.y);
    EXPECT_EQ(banner->txt->color, engine::Color(1, 1, 0, 1));
    // The picture is written only when the environment variable names a folder; other runs skip
    // it.
    if (const char* dir = std::getenv("MORVELITH_SHOT_DIR")) {
        auto out = engine::render::FrameRenderer::CreateOffscreen(540, 960);
        out->Render();
        out->SavePng(std::string(dir) + "/PropBanner.png");
    }
    Frames(40, 0.05f);  // the 2 s stay
    EXPECT_FLOAT_EQ(t->anchoredPosition.y, home.y);
    EXPECT_FLOAT_EQ(banner->txt->color.a, 1);
    // A quarter of a second into the exit, the banner is caught partly risen and partly faded.
    Frames(5, 0.05f);
    EXPECT_GT(t->anchoredPosition.y, home.y);
    EXPECT_LT(banner->txt->color.a, 1);
    // Together with the five frames before, this is 0.55 s, past the end of the exit.
    Frames(6, 0.05f);
    EXPECT_FALSE(Banner());
    // The time scale is static and outlasts this test, so it is put back to normal.
    engine::Time::timeScale = 1;
}

// Built at every level start, playing only while a gift is waiting: the
// first child turns -5, then +/-10 eight times, then +5, the second child
// always by -2 times that, 0.1 s a step, then a 2 s rest, forever.
TEST_F(PropPanelTest, GiftWigglesOnlyWhileAGiftIsWaiting) {
    ASSERT_TRUE(hud->_gift);
    ASSERT_GE(hud->_gift->childCount(), 2);
    engine::Transform* a = hud->_gift->GetChild(0);
    engine::Transform* b = hud->_gift->GetChild(1);
    game()->SetCount(PrefsType::giftLevel, 4);

    hud->InitView(4, 5000, 0);  // 3 passed, the gift needs 4
    Frames(20, 0.05f);
    EXPECT_FALSE(hud->sequence.IsPlaying());
    EXPECT_FLOAT_EQ(a->localEulerAngles.z, 0);

    hud->InitView(5, 5000, 0);
    hud->InitView(5, 5000, 0);  // a second level start must not add a second wiggle
    // Two frames make one 0.1 s step. The first three rows check steps one to three, 14 frames
    // cover the other seven back to 0, 40 frames are the 2 s rest, and the last row sees the loop
    // begin again.
    struct {
        int frames;  // of 0.05 s since the last row
        float first;
    } timeline[] = {{2, -5}, {2, 5}, {2, -5}, {14, 0}, {40, 0}, {2, -5}};
    for (auto row : timeline) {
        Frames(row.frames, 0.05f);
        EXPECT_NEAR(a->localEulerAngles.z, row.first, 1e-3f) << engine::Time::time;
        EXPECT_NEAR(b->localEulerAngles.z, -2 * row.first, 1e-3f) << engine::Time::time;
    }
    EXPECT_TRUE(hud->sequence.IsPlaying());
    // Pausing in mid-swing must hold the angle where it is, not return it to zero.
    hud->sequence.Pause();
    const float held = a->localEulerAngles.z;
    Frames(10, 0.05f);
    EXPECT_FLOAT_EQ(a->localEulerAngles.z, held);
}

TEST_F(PropPanelTest, InitViewShowsTheLevelAndStartsTheProgressBar) {
    game()->SetCount(PrefsType::giftLevel, 4);
    hud->InitView(3, 5000, 2400);
    EXPECT_EQ(hud->level->text, "Level 3");
    EXPECT_EQ(hud->target->text, "Target <color=#FFFFFF><b>5000</b></color>") << "the text table's words";
    EXPECT_EQ(hud->customsScore(), 2400);
    // Before any frame has passed the bar is still at its minimum width.
    EXPECT_FLOAT_EQ(hud->len->sizeDelta.x, 64);
    // 0.8 s outlasts the 0.6 s growth of the bar.
    Frames(40, 0.02f);
    // Starting level 3 means 2 levels passed of the 4 the gift needs.
    EXPECT_FLOAT_EQ(hud->len->sizeDelta.x, (hud->_maxLenth - 64) * 2.0f / 4.0f + 64);
}

#include "game/puzzle/PropPanel.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/UIManager.h"
#include "tests/support/PuzzleTest.h"

TEST(PropPanelScoreTest, CountsAQuarterOfTheGapThenByThrees) {
    struct {
        int shown, target, next;
    } cases[] = {{0, 1000, 40}, {0, 51, 2}, {0, 50, 3}, {40, 50, 43}, {49, 50, 50}, {100, 100, 100}, {100, 40, 40}};
    for (auto c : cases)
        EXPECT_EQ(PropPanel::NextDisplayedScore(c.shown, c.target), c.next) << c.shown << " -> " << c.target;
    // A whole count never passes its target and ends on it.
    int shown = 0, steps = 0;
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
};

TEST_F(PropPanelTest, ScoreTextJumpsAtOnceOrCountsFrameByFrame) {
    hud->SetScore(500, true);
    EXPECT_EQ(hud->score->text, "500");
    hud->SetScore(1500, false);
    EXPECT_EQ(hud->score->text, "500");
    Frames(1);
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
    Frames(5, 0.02f);
    EXPECT_EQ(hud->txtRewardScore->text, "Bonus 1960");
    Frames(20, 0.02f);
    EXPECT_EQ(hud->txtRewardScore->text, "Bonus 1920");
    EXPECT_EQ(hud->rewardScore(), 1920);
    hud->SetRemainStars(4);
    EXPECT_EQ(hud->txtRemainStars->text, "4 tiles left");
    hud->ShowOrHideReward(true);
    EXPECT_EQ(hud->txtRemainStars->color.a, 0);
}

TEST_F(PropPanelTest, PropButtonsUseAPropOrAskForOne) {
    GameManager* g = game();
    g->SetCount(PrefsType::coinAddCount, 1);
    EXPECT_EQ(hud->coinAddCount->text, "1");
    g->isRecheck = true;
    hud->coinAdd->Press();
    EXPECT_EQ(g->scoreMul, 2);
    EXPECT_FALSE(g->isRecheck) << "a prop used during the countdown earns one more";
    EXPECT_EQ(g->coinAddCount(), 0);
    EXPECT_EQ(hud->coinAddCount->text, "+");
    EXPECT_FALSE(hud->coinAdd->interactable);
    // None left: the gain-prop window holds the countdown.
    hud->PropButton(PrefsType::coinAddCount, 0);
    EXPECT_TRUE(g->isAD);
    EXPECT_EQ(UIManager::Instance()->requests.back().type, WindowType::GainPropWindow);
}

TEST_F(PropPanelTest, InitViewShowsTheLevelAndStartsTheProgressBar) {
    game()->SetCount(PrefsType::giftLevel, 4);
    hud->InitView(3, 5000, 2400);
    EXPECT_EQ(hud->level->text, "Level 3");
    EXPECT_EQ(hud->target->text, "5000");
    EXPECT_EQ(hud->customsScore(), 2400);
    EXPECT_FLOAT_EQ(hud->len->sizeDelta.x, 64);
    Frames(40, 0.02f);
    EXPECT_FLOAT_EQ(hud->len->sizeDelta.x, (hud->_maxLenth - 64) * 2.0f / 4.0f + 64);
}

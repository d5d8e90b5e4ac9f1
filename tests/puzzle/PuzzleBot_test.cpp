// End to end: a new game played headless by the bot through the real scene,
// pointer events, tweens, routines and preference store.
#include "game/puzzle/bot/PuzzleBot.h"

#include <gtest/gtest.h>

#include <numeric>

#include "engine/prefs/PlayerPrefs.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/board/StarsShow.h"
#include "game/puzzle/windows/StartPanel.h"
#include "tests/support/PuzzleTest.h"

using engine::PlayerPrefs;

class PuzzleBotTest : public testsupport::PuzzleTest {
protected:
    bool Play(PuzzleBot& bot, float seconds) {
        return RunUntil([&] {
            bot.Step();
            return bot.finished();
        }, seconds);
    }
};

TEST_F(PuzzleBotTest, NewGameWinsALevelThenLosesOneAndLeaves) {
    GameManager* g = LoadMain();
    PuzzleBot bot;
    bot.maxLevels = 1;
    ASSERT_TRUE(Play(bot, 120));
    ASSERT_EQ(bot.results.size(), 1u);
    ASSERT_TRUE(bot.results[0].won);

    // Every tap scored 5 n^2, the tiles left at the end earned the bonus;
    // tapped tiles brought 20 coins each, the cleared ones 10.
    int tapped = 0, expected = 0;
    for (int n : bot.taps) {
        ASSERT_GE(n, 2);
        tapped += n;
        expected += 5 * n * n;
    }
    const int left = 100 - tapped;
    expected += GameData::getRewardScore(left);
    EXPECT_EQ(bot.results[0].score, expected);
    EXPECT_EQ(g->score(), expected);
    EXPECT_EQ(g->coinCount(), 20 * tapped + 10 * left);
    EXPECT_EQ(g->level(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), expected);
    EXPECT_EQ(PlayerPrefs::GetInt("maxScore"), expected);
    EXPECT_EQ(PlayerPrefs::GetInt("coinCount"), g->coinCount());
    EXPECT_EQ(PlayerPrefs::GetInt("isFirstTime"), 1);

    // A level far above this score: the bot plays it out and loses.
    g->GameBreak();
    g->ContinueGame(30, 0);
    PuzzleBot second;
    second.ResumeHere();
    ASSERT_TRUE(Play(second, 300));
    ASSERT_EQ(second.results.size(), 1u);
    const PuzzleBot::LevelResult lost = second.results[0];
    EXPECT_FALSE(lost.won);
    EXPECT_EQ(lost.level, 30);
    EXPECT_EQ(lost.target, 95000);
    EXPECT_LT(lost.score, lost.target);
    EXPECT_GT(lost.score, 0);
    // The board stays with no move left; the level is kept at its start
    // score, to be played again.
    EXPECT_TRUE(g->isGameOver);
    EXPECT_GT(g->starsShow->TileCount(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 30);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 0);
    EXPECT_EQ(g->score(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("maxScore"), expected) << "only a won level raises it";
    // Leaving puts back the level-start score.
    g->GameBreak();
    Frames(100, 0.02f);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 30);
    EXPECT_FALSE(g->isPlaying);
    EXPECT_TRUE(g->startPanl->gameObject()->activeSelf());
}

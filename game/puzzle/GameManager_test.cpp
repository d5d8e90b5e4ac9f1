/*
 * Plays the controller in a loaded scene and checks what it leaves behind: flags, scores, stored
 * values, log lines, sounds and window requests. A test starts from LoadMain, or from
 * LoadStoredRun for a saved level, and uses SetBoard where it needs exact groups. Frames and
 * RunUntil then run the game on; at 0.02 s a frame, 50 frames make a second. Tiles are addressed
 * as column * 16 + row, and the last text row of a SetBoard layout is row 9.
 */
#include "game/puzzle/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/TestInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frame/UIManager.h"
#include "game/net/messages/b/GCGamePass.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/windows/ContinueData.h"
#include "game/puzzle/board/GamePanel.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/bot/PuzzleBot.h"
#include "game/puzzle/effects/ScoreAnimScript.h"
#include "game/puzzle/board/StarsShow.h"
#include "game/puzzle/windows/StartPanel.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/rewards/overseas/Abroad2GetMoneyWindow.h"
#include "tests/support/FakeGameServer.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"
#include "tests/support/PuzzleTest.h"

using engine::PlayerPrefs;
using engine::input::KeyCode;
using engine::input::TestInput;

class GameManagerTest : public testsupport::PuzzleTest {
protected:
    const std::vector<UIManager::Request>& Windows() { return UIManager::Instance()->requests; }
    // Searches the listed requests for one that showed the window, so a window hidden since then
    // still counts. Where the present state matters, the tests ask IsShowing instead.
    bool Shown(WindowType t) {
        for (auto& r : Windows())
            if (r.type == t && r.show) return true;
        return false;
    }
    void Back() {
        TestInput::PressKey(KeyCode::Escape);
        Frames(2, 0.02f);  // down in the first, up after it
    }
};

TEST_F(GameManagerTest, FirstStartOnANewDeviceBeginsAtLevelOneWithDefaults) {
    GameManager* g = LoadMain();
    EXPECT_TRUE(g->isFirstTime);
    EXPECT_FALSE(g->isPlaying);
    EXPECT_TRUE(g->startPanl->gameObject()->activeSelf());
    EXPECT_FALSE(g->propPanl->gameObject()->activeSelf());
    for (PrefsType t : {PrefsType::randomCount, PrefsType::selectColorCount, PrefsType::popOneCount,
                        PrefsType::coinAddCount})
        EXPECT_EQ(g->GetCount(t), 10);
    EXPECT_EQ(g->giftLevel(), 1);
    EXPECT_EQ(g->coinCount(), 0);
    EXPECT_TRUE(g->bgMusic);
    EXPECT_TRUE(g->keypadTone);
    EXPECT_FALSE(g->shake);
    // The switches are written back in their stored (inverted) form.
    EXPECT_EQ(PlayerPrefs::GetInt("bgMusic", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("keypadTone", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("shake", -1), 1);

    // The title's buttons appear once the loading bar has filled.
    ASSERT_TRUE(RunUntil([&] { return g->startPanl->play->gameObject()->activeInHierarchy(); }, 2));
    // With no run stored, the click leads straight into level 1; the next test has a stored run
    // and gets the continue window instead.
    EXPECT_TRUE(TestInput::Click(g->startPanl->play->gameObject()));
    EXPECT_TRUE(g->isPlaying);
    EXPECT_EQ(g->level(), 1);
    EXPECT_EQ(g->score(), 0);
    EXPECT_EQ(g->targetScore, 1000);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 1);
    EXPECT_TRUE(Logged("trackEvent:LevelStart, jsonParams:{\"level\": \"1\"}"));
    EXPECT_FALSE(Shown(WindowType::PassGiftBagWindow));
    ASSERT_TRUE(RunUntil([&] { return g->IsBoardIdle(); }, 5));
    EXPECT_EQ(g->starsShow->TileCount(), 100);
}

TEST_F(GameManagerTest, PlayAfterAWonLevelOffersToContinue) {
    GameManager* g = LoadStoredRun(4, 7000, 1);
    // With a stored run Play only asks: the level has not started, so isPlaying is still false and
    // the offer is the latest request.
    g->Play();
    EXPECT_FALSE(g->isPlaying);
    ASSERT_FALSE(Windows().empty());
    auto* data = dynamic_cast<ContinueData*>(Windows().back().data.get());
    ASSERT_TRUE(data);
    EXPECT_EQ(Windows().back().type, WindowType::ContinueWindow);
    EXPECT_EQ(data->level, 4);
    EXPECT_EQ(data->score, 7000);
}

TEST_F(GameManagerTest, CountersClampAtZeroAndAreStoredUnderTheirNames) {
    GameManager* g = LoadMain();
    g->SetCount(PrefsType::coinCount, 30);
    // 30 - 50 would be -20; both the counter and its stored value stop at 0. The pop-one count
    // below starts at 10, so taking one leaves 9.
    g->AddOrSubCount(PrefsType::coinCount, -50);
    EXPECT_EQ(g->coinCount(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("coinCount", -1), 0);
    g->AddOrSubCount(PrefsType::popOneCount, -1);
    EXPECT_EQ(PlayerPrefs::GetInt("popOneCount"), 9);
}

TEST_F(GameManagerTest, BoardAppearsFromTheCentreWithinOneAndAHalfSeconds) {
    GameManager* g = LoadMain();
    g->Play();
    ASSERT_TRUE(RunUntil([&] { return g->starsShow != nullptr; }, 3));
    const float start = engine::Time::time;
    std::map<Cat*, float> shown;
    std::vector<Cat*> tiles;
    // Filled column by column, so tiles[44] is column 4, row 4 (position 4 * 16 + 4 = 68), one of
    // the four tiles nearest the centre, and tiles[0] is a corner.
    for (int col = 0; col < 10; ++col)
        for (int row = 0; row < 10; ++row) tiles.push_back(g->starsShow->TileAt(col * 16 + row));
    // Taps during the entrance are ignored.
    g->MouseDownStarHandler(tiles[44]->gameObject());
    EXPECT_FALSE(g->isMove);
    while (engine::Time::time - start < 2 && shown.size() < 100) {
        // A tile counts as shown at the first 0.01 s sample that finds its image fully opaque. The
        // times are therefore only good to about one sample, which the margins of 0.011 and 0.02
        // below allow for.
        Frames(1, 0.01f);
        for (Cat* c : tiles)
            if (!shown.count(c) && c->img->color.a == 1) shown[c] = engine::Time::time - start;
    }
    ASSERT_EQ(shown.size(), 100u);
    auto dist = [](Cat* c) {
        // The row is in the low four bits of posId, the column above them. The middle of a 10 by
        // 10 board is at 4.5, 4.5, so the four centre tiles are about 0.71 away and a corner about
        // 6.36.
        float dx = float(c->posId >> 4) - 4.5f, dy = float(c->posId & 15) - 4.5f;
        return std::sqrt(dx * dx + dy * dy);
    };
    float latest = 0;
    for (auto& [c, t] : shown) {
        latest = std::max(latest, t);
        if (dist(c) < 1) {
            EXPECT_LT(t, 0.25f);
        }
    }
    EXPECT_LE(latest, 1.6f + 0.02f);
    EXPECT_GT(shown[tiles[0]], 1.2f) << "a corner is among the last";
    EXPECT_GE(g->starTweenShowCount, 100);
    // Nearer tiles never show later than farther ones (within a frame).
    for (Cat* a : tiles)
        for (Cat* b : tiles)
            if (dist(a) + 0.01f < dist(b)) {
                EXPECT_LE(shown[a], shown[b] + 0.011f);
            }
}

TEST_F(GameManagerTest, BackKeyFollowsTheScreen) {
    // The flag is static and outlives the scene, so it is cleared here and again at the end; a
    // quit asked for in one test must not show up in another.
    engine::Application::quitRequested = false;
    GameManager* g = LoadMain();
    // The title is showing, where the key would quit, but starTweenShowCount is still 0 in this
    // run, and below 100 the key is declined.
    Back();
    EXPECT_FALSE(engine::Application::quitRequested) << "no board has appeared yet in this run";
    g->Play();
    Frames(10, 0.02f);
    Back();
    EXPECT_FALSE(Shown(WindowType::SettingWindow)) << "ignored during the level intro";
    ASSERT_TRUE(RunUntil([&] { return g->IsBoardIdle(); }, 5));
    Back();
    EXPECT_TRUE(UIManager::Instance()->IsShowing(WindowType::SettingWindow));
    // The settings window is open: the back key closes it.
    engine::GameObject* w = engine::GameObject::Create("SettingWindow", UIManager::Instance()->transform());
    Back();
    EXPECT_FALSE(UIManager::Instance()->IsShowing(WindowType::SettingWindow));
    engine::DestroyImmediate(w);
    // The title again, yet now the key quits: the board that appeared in between has left
    // starTweenShowCount at 100 or more.
    g->GameBreak();
    Back();
    EXPECT_TRUE(engine::Application::quitRequested);
    engine::Application::quitRequested = false;
}

TEST_F(GameManagerTest, AWonLevelIsStoredBeforeItsCelebrationEnds) {
    WriteSounds({"stageClear"});
    GameManager* g = LoadMain();
    // Four single tiles at level 3 with a target of 1000; the 2500 points set next are enough to
    // win.
    auto show = SetBoard({"0123"}, 3, 1000);
    g->SetScore(2500, true);
    PlayerPrefs::SetInt("maxScore", 1000);
    g->maxScore = 1000;
    show->CheckGameOver(true, false);
    // The four tiles pop over 0.18 s; the last one adds the bonus and wins.
    ASSERT_TRUE(RunUntil([&] { return PlayerPrefs::GetInt("level") == 4; }, 1));
    const float won = engine::Time::time;
    // The four tiles left over are worth 1680, which makes 4180. That beats the old maximum of
    // 1000, so the same total is expected as score and as maxScore.
    const int total = 2500 + 1680;
    EXPECT_EQ(PlayerPrefs::GetInt("score"), total);
    EXPECT_EQ(PlayerPrefs::GetInt("maxScore"), total);
    EXPECT_EQ(PlayerPrefs::GetInt("isFirstTime"), 1);
    EXPECT_EQ(g->level(), 3) << "the level counter moves when the next level starts";
    EXPECT_TRUE(Logged("trackEvent:LevelEnd, jsonParams:{\"level\": \"3\"}"));
    ASSERT_TRUE(RunUntil([&] { return Played("stageClear") > 0; }, 1));
    // This delay and the one below are both measured from the moment the stored level became 4:
    // the sound comes after 0.4 s, the next level after 1.4 s. Someone who quits in between
    // already has level 4 stored.
    EXPECT_NEAR(engine::Time::time - won, 0.4f, 0.03f);
    ASSERT_TRUE(RunUntil([&] { return g->level() == 4; }, 2));
    EXPECT_NEAR(engine::Time::time - won, 1.4f, 0.03f);
    EXPECT_EQ(g->score(), total);
    EXPECT_EQ(g->targetScore, 7000);
}

TEST_F(GameManagerTest, LeavingALevelPutsBackTheLevelStartScore) {
    GameManager* g = LoadStoredRun(3, 1200, 3);
    g->ContinueGame();
    ASSERT_TRUE(RunUntil([&] { return g->IsBoardIdle(); }, 5));
    ASSERT_EQ(g->propPanl->customsScore(), 1200);
    // A big move: its flyers are on their way when the player leaves.
    g->starsShow->Pop(4 * 16 + 4);
    // An empty queue and a count of 200 mean the move is complete and its flyers have been
    // launched. A flyer takes 1.2 s to land, so 0.1 s later they are still in the air and the
    // coins read below include none of theirs.
    ASSERT_TRUE(RunUntil([&] { return g->_scores.empty() && g->DestroyCatCount == 200; }, 5));
    Frames(5, 0.02f);
    const int coins = g->coinCount();
    g->GameBreak();
    EXPECT_FALSE(g->isPlaying);
    EXPECT_TRUE(g->isBreak);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 1200);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    // 4 s, well past the 1.2 s a flyer needs: one that had not been cancelled would have changed
    // the score by now.
    Frames(200, 0.02f);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 1200) << "nothing lands after leaving";
    EXPECT_EQ(g->score(), 1200);
    EXPECT_FALSE(Logged("trackEvent:LevelEnd"));
    // The flyers still on their way bring their coins, as if the player had
    // waited for them; the tiles that leave with the level bring none.
    EXPECT_EQ(g->coinCount(), coins + 10 * g->starsShow->selectTotal);
}

// Quitting mid-level keeps nothing of the attempt: the level is taken up
// again at its start score, so its points cannot be gathered twice.
TEST_F(GameManagerTest, ARelaunchTakesALevelUpAtItsStartScore) {
    GameManager* g = LoadStoredRun(5, 48465);
    g->ContinueGame();
    for (int i = 0; i < 3; ++i) {
        // Waiting for IsQuiet lets the flyers of the previous move land, so the points really are
        // in score() while the stored value stays at 48465.
        ASSERT_TRUE(RunUntil([&] { return g->IsQuiet(); }, 10));
        g->starsShow->Pop(PuzzleBot::ChooseMove(g->starsShow->catPosition));
    }
    ASSERT_TRUE(RunUntil([&] { return g->IsQuiet(); }, 10));
    EXPECT_GT(g->score(), 48465);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 48465);
    // The process ends here; the next run reads what was stored.
    engine::Engine::Reset();
    // The reset ends the old scene, so g has to be taken anew; the level and score come back from
    // what was stored.
    g = LoadMain();
    g->Play();
    auto* data = dynamic_cast<ContinueData*>(Windows().back().data.get());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->level, 5);
    EXPECT_EQ(data->score, 48465);
}

TEST_F(GameManagerTest, LeavingDuringTheNoMoveCountdownAddsNoBonus) {
    GameManager* g = LoadMain();
    auto show = SetBoard({"00", "12"}, 4, 1000);
    g->SetScore(900, true);
    g->propPanl->SetCustomsScore(900);
    show->Pop(0 * 16 + 8);  // 20 points, no move left: the countdown starts
    ASSERT_TRUE(RunUntil([&] { return g->score() == 920; }, 3));
    g->GameBreak();
    // 5 s, longer than the 4 s countdown, so a countdown still running after the exit would have
    // ended by now. The stored score is the 900 of the level start, not the 920 reached.
    Frames(250, 0.02f);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 900);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    EXPECT_FALSE(Logged("可能有问题"));
}

TEST_F(GameManagerTest, NoMoveCountdownIsTwoHundredFixedStepsAndAPropExtendsIt) {
    WriteSounds({"end"});
    GameManager* g = LoadMain();
    auto show = SetBoard({"00", "12"}, 4, 100000);
    show->Pop(0 * 16 + 8);
    // The sound plays each time a countdown starts, so counting it counts countdowns. The first
    // one starts within the pop itself, before any frame has run.
    EXPECT_EQ(Played("end"), 1);
    const float start = engine::Time::time;
    // A prop used during the countdown: its end only starts another one.
    Frames(100, 0.02f);
    // Set after 2 s, halfway through. The running countdown still takes its full 4 s, and only
    // then does the cleared flag make it begin again instead of ending the level.
    g->isRecheck = false;
    ASSERT_TRUE(RunUntil([&] { return Played("end") == 2; }, 5));
    EXPECT_NEAR(engine::Time::time - start, 4.0f, 0.03f);
    EXPECT_FALSE(g->isGameOver);
    // An open prop window holds the countdown.
    g->isAD = true;
    // 6 s is longer than a whole countdown, so a hold that did not work would have ended the
    // level. The claim window below is held open for the same time.
    Frames(300, 0.02f);
    EXPECT_FALSE(g->isGameOver);
    g->isAD = false;
    // So does an open reward claim window: no level ends behind it.
    Abroad2Manager::Instance()->unclaimedRewardNum = 0.25;
    auto* ui = vesk::uiframework::GameUIManager::GetInstance();
    ASSERT_TRUE(ui->OpenUI<Abroad2GetMoneyWindow>());
    Frames(300, 0.02f);
    EXPECT_FALSE(g->isGameOver);
    ui->CloseUI<Abroad2GetMoneyWindow>();
    const float released = engine::Time::time;
    // From the release the whole 4 s is still to run: none of the 12 s spent on hold has counted.
    // The lost board keeps its two tiles.
    ASSERT_TRUE(RunUntil([&] { return g->isGameOver; }, 5));
    EXPECT_NEAR(engine::Time::time - released, 4.0f, 0.03f);
    EXPECT_EQ(show->TileCount(), 2);
}

TEST_F(GameManagerTest, FlyersStartAfterTheMoveTwoHundredthsApart) {
    GameManager* g = LoadMain();
    auto show = SetBoard({"00012"});
    // Fetched before the pop, while TileAt can still find the three tiles; their scoreAnim then
    // leads to the flyers.
    std::vector<Cat*> group = {show->TileAt(0 * 16 + 9), show->TileAt(1 * 16 + 9), show->TileAt(2 * 16 + 9)};
    show->Pop(1 * 16 + 9);
    ASSERT_TRUE(RunUntil([&] { return g->_scores.size() == 3; }, 1));
    std::vector<ScoreAnimScript*> flyers;
    for (Cat* c : group) flyers.push_back(c->scoreAnim.get());
    std::map<ScoreAnimScript*, float> started;
    std::map<ScoreAnimScript*, engine::Vector2> home;
    for (auto* f : flyers) home[f] = f->transform()->anchoredPosition;
    const float t0 = engine::Time::time;
    while (engine::Time::time - t0 < 1.5f) {
        // Samples every 0.005 s, a quarter of the gap to be measured; the margin of 0.006 below is
        // just over one sample.
        Frames(1, 0.005f);
        for (auto* f : flyers)
            if (!started.count(f) && f->tween.IsActive()) started[f] = engine::Time::time - t0;
        // A flyer holds 0.5 s and flies 0.7 s before it counts.
        if (engine::Time::time - t0 < 1.2f) {
            EXPECT_EQ(g->score(), 0);
        }
    }
    ASSERT_EQ(started.size(), 3u);
    std::vector<float> times;
    for (auto& [f, t] : started) times.push_back(t);
    // The map is ordered by flyer address, not by time, so the times are sorted before neighbours
    // are compared.
    std::sort(times.begin(), times.end());
    EXPECT_NEAR(times[1] - times[0], 0.02f, 0.006f);
    EXPECT_NEAR(times[2] - times[1], 0.02f, 0.006f);
    // Three tiles bring 45 points. The last flyer starts about 0.06 s in and lands 1.2 s later,
    // within the 1.5 s the loop covers.
    EXPECT_EQ(g->score(), 45);
}

TEST_F(GameManagerTest, TapsFollowThePropMode) {
    GameManager* g = LoadMain();
    auto show = SetBoard({"01", "00"});
    // Pop one: a lone tile goes.
    g->PropPopOne();
    // The only 1 on the board has no neighbour of its colour, so its going shows that the prop
    // took it and not the group rule. Three 0 tiles remain.
    Cat* lone = show->TileAt(1 * 16 + 8);
    g->MouseDownStarHandler(lone->gameObject());
    EXPECT_TRUE(lone->isDestroying);
    EXPECT_FALSE(g->_isPopOneing);
    ASSERT_TRUE(RunUntil([&] { return g->IsBoardIdle(); }, 2));
    // Select colour: the bar opens over the tile and taps are blocked until
    // a colour is chosen.
    g->PropSelectColor();
    Cat* t = show->TileAt(0 * 16 + 8);
    g->MouseDownStarHandler(t->gameObject());
    EXPECT_TRUE(g->_isBanClickStar);
    engine::GameObject* bar = engine::GameObject::Find("SelectColorBar(Clone)");
    ASSERT_TRUE(bar);
    // A tap on another tile while the bar is open: _isBanClickStar drops it before the prop mode
    // is even looked at.
    g->MouseDownStarHandler(show->TileAt(1 * 16 + 9)->gameObject());
    EXPECT_FALSE(show->TileAt(1 * 16 + 9)->isDestroying);
    ASSERT_TRUE(TestInput::Click(bar->transform()->Find("row/color_v")->gameObject()));
    EXPECT_EQ(t->color, 3);
    EXPECT_FALSE(g->_isBanClickStar);
    EXPECT_FALSE(g->_isSelectColoring);
    Frames(1);
    EXPECT_FALSE(engine::GameObject::Find("SelectColorBar(Clone)"));
    // Normal mode: a tile that waits to move or is going is ignored.
    Cat* other = show->TileAt(0 * 16 + 9);
    // With no prop armed the tap gets as far as Pop, which turns the tile down because of this
    // flag.
    other->isStopMove = true;
    g->MouseDownStarHandler(other->gameObject());
    EXPECT_FALSE(other->isDestroying);
}

TEST_F(GameManagerTest, GamePassRequestCycle) {
    testsupport::FakeGameServer fake;
    GameManager* g = LoadMain();
    Abroad2Manager* abroad = Abroad2Manager::Instance();
    abroad->StartServer({fake.Url()});
    ASSERT_TRUE(FramesUntil([&] { return abroad->isLoginSuccess; }, 10, 0.02f));
    auto show = SetBoard({"0011"});
    // This move completes while isInit is still false, so CheckPopRed returns before it sends
    // anything and ispopred is not spent.
    show->Pop(0 * 16 + 9);
    ASSERT_TRUE(RunUntil([&] { return g->IsBoardIdle(); }, 2));
    Frames(5, 0.02f);
    EXPECT_EQ(fake.Count("/b/game/pass"), 0) << "the reward layer is not ready";

    g->isInit = true;
    fake.Answer("/b/game/pass", R"({"unclaimedRed":1.5})");
    // The same position but other tiles: after the first pop the pair of 1 tiles shifted from
    // columns 2 and 3 to columns 0 and 1.
    show->Pop(0 * 16 + 9);
    ASSERT_TRUE(RunUntil([&] { return !g->ispopred; }, 2));
    EXPECT_FALSE(g->corSaret);
    // The answer opens the money window; the cooldown of popRedPacket
    // seconds starts when it closes.
    auto* ui = vesk::uiframework::GameUIManager::GetInstance();
    ASSERT_TRUE(FramesUntil([&] { return ui->GetUI<Abroad2GetMoneyWindow>() != nullptr; }, 10, 0.02f));
    EXPECT_EQ(abroad->currType, RewardType::Cash);
    EXPECT_EQ(abroad->unclaimedRewardNum, 1.5);
    Frames(100, 0.02f);
    EXPECT_FALSE(g->corSaret) << "no cooldown while the window is open";
    ui->GetUI<Abroad2GetMoneyWindow>()->OnCloseBtn();
    EXPECT_TRUE(g->corSaret);
    ASSERT_EQ(fake.Count("/b/game/pass"), 1);
    EXPECT_EQ(fake.Requests().back().body, R"({"userID":1})");
    // Stops two fixed steps short of the cooldown's end. ReLoadTime is called at that point on
    // purpose: had it restarted the cooldown, the two frames that follow would not be enough to
    // bring ispopred back.
    Frames(VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig()->popRedPacket * 50 - 2, 0.02f);
    g->ReLoadTime();  // ignored while the cooldown has run since the request
    EXPECT_FALSE(g->ispopred);
    Frames(2, 0.02f);
    EXPECT_TRUE(g->ispopred);

    // A refused request (a notice) also ends in the cooldown, not in a
    // cycle that never asks again.
    fake.Answer("/b/game/pass", "TIPS:busy");
    g->CheckPopRed();
    EXPECT_FALSE(g->ispopred);
    ASSERT_TRUE(FramesUntil([&] { return g->corSaret; }, 10, 0.02f));
    Frames(VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig()->popRedPacket * 50, 0.02f);
    EXPECT_TRUE(g->ispopred);

    // An answer of another type stops the handler before the window and
    // re-arms the cycle all the same.
    g->CheckPopRed();
    vesk::GCBase wrong;
    g->receiveGamePass(&wrong);
    EXPECT_TRUE(Logged("not a GCGamePass"));
    EXPECT_TRUE(g->corSaret);
}

TEST_F(GameManagerTest, ALostLevelOpensTheContinueWindowWithTheLevelStartScore) {
    GameManager* g = LoadMain();
    SetBoard({"0123"}, 6, 11000);
    // The level began at 8000 and stands at 9000, still below its target of 11000, so the check
    // ends it as lost.
    g->propPanl->SetCustomsScore(8000);
    g->SetScore(9000, true);
    g->CheckGameVictoryFailure();
    EXPECT_TRUE(g->isBreak);
    EXPECT_TRUE(Logged("trackEvent:LevelEnd, jsonParams:{\"level\": \"6\"}"));
    EXPECT_EQ(g->score(), 8000) << "the attempt's points go with it";
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 8000);
    // "No more moves" first, readable for a moment; then the retry.
    EXPECT_TRUE(engine::GameObject::Find("Canvas/PropPanel/frame/bars/BoardMessage"));
    // One frame short of the delay there must be no window yet, and two frames later there must be
    // one; together they pin the moment down closely.
    Frames(GameManager::kLostMomentSteps - 1, 0.02f);
    EXPECT_FALSE(Shown(WindowType::ContinueWindow));
    Frames(2, 0.02f);
    ASSERT_TRUE(Shown(WindowType::ContinueWindow));
    auto* data = dynamic_cast<ContinueData*>(Windows().back().data.get());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->level, 6);
    EXPECT_EQ(data->score, 8000);
}

TEST_F(GameManagerTest, TheBoardFrameIsRaisedWhenTheScreenFits) {
    GameManager* g = LoadMain();
    // With size 1 FitFrame raises by 100 * 1: the frame goes from -140 to -40 and the first of
    // BunRects from 72 to 172. The extra rise for heights up to 800 is not part of it.
    EXPECT_FLOAT_EQ(g->size, 1);
    EXPECT_FLOAT_EQ(g->frame->anchoredPosition.y, -140 + 100);
    EXPECT_FLOAT_EQ(g->propPanl->BunRects[0]->anchoredPosition.y, 72 + 100);
}

TEST_F(GameManagerTest, LeavingDuringTheIntroLeavesNoBoardBehind) {
    GameManager* g = LoadMain();
    g->Play();
    // 0.4 s is still inside the intro, whose end would generate the board. The 2 s after leaving
    // give an intro that was not stopped the time to do so.
    Frames(20, 0.02f);
    g->GameBreak();
    Frames(100, 0.02f);
    EXPECT_EQ(g->starsShow, nullptr) << "no board behind the title screen";
    // Playing again right away: one intro, one board.
    g->Play();
    Frames(10, 0.02f);
    g->GameBreak();
    g->Play();
    ASSERT_TRUE(RunUntil([&] { return g->IsBoardIdle(); }, 5));
    Frames(100, 0.02f);
    EXPECT_EQ(g->starsShow->TileCount(), 100);
    int active = 0;
    engine::Transform* box = g->gamePanl->gameBox.get();
    // Counts active tiles in the box itself, because TileCount speaks only for the board in
    // starsShow. If the abandoned intro had also run to its end, there would be more than 100
    // here.
    for (int i = 0; i < box->childCount(); ++i)
        active += box->GetChild(i)->gameObject()->activeSelf() && box->GetChild(i)->gameObject()->GetComponent<Cat>();
    EXPECT_EQ(active, 100);
}

// The played path of a lost level: the board stops with no group left and
// the score below the target, the level ends once, props do nothing, and
// after "No more moves" the continue window offers the level again at its
// start score.
TEST_F(GameManagerTest, ALevelLostByPlayingOffersItAgainAtItsStartScore) {
    GameManager* g = LoadStoredRun(30, 0);
    g->ContinueGame();
    PuzzleBot bot;
    bot.ResumeHere();
    ASSERT_TRUE(RunUntil(
        [&] {
            bot.Step();
            return bot.finished();
        },
        300));
    ASSERT_EQ(bot.results.size(), 1u);
    EXPECT_FALSE(bot.results[0].won);
    EXPECT_TRUE(g->isGameOver);
    // Taken before the key press and the click on the shuffle button; once the level is over,
    // neither may use up a shuffle or change the board.
    const int tiles = g->starsShow->TileCount(), shuffles = g->randomCount();
    EXPECT_FALSE(g->propPanl->random->IsInteractable());
    TestInput::PressKey(KeyCode::Alpha1);
    TestInput::Click(g->propPanl->random->gameObject());
    Frames(10, 0.02f);
    EXPECT_EQ(g->randomCount(), shuffles);
    EXPECT_EQ(g->starsShow->TileCount(), tiles);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 0) << "stored at the level-start score";

    ASSERT_TRUE(RunUntil([&] { return UIManager::Instance()->IsShowing(WindowType::ContinueWindow); }, 3));
    Frames(40, 0.02f);
    ASSERT_TRUE(TestInput::Click("Window/ContinueWindow/Content/continue"));
    ASSERT_TRUE(RunUntil([&] { return g->IsBoardIdle(); }, 5));
    EXPECT_EQ(g->level(), 30);
    EXPECT_EQ(g->score(), 0);
    EXPECT_EQ(g->starsShow->TileCount(), 100);
    // Goes through the whole log, with the restart of the level included, so a level end reported
    // a second time would be caught.
    int ends = 0;
    for (const auto& line : Logs()) ends += line.text.find("trackEvent:LevelEnd") != std::string::npos;
    EXPECT_EQ(ends, 1);
}

// The clear's banner marks its own level over, not the next one.
TEST_F(GameManagerTest, AWonLevelsClearLeavesTheNextLevelPlayable) {
    PlayerPrefs::SetInt("giftLevel", 100);  // no gift window before the next level
    GameManager* g = LoadMain();
    auto show = SetBoard({"0123"}, 3, 1000);
    g->SetScore(2500, true);
    show->CheckGameOver(true, false);
    EXPECT_TRUE(g->isGameOver) << "the cleared level is over at once";
    // IsBoardIdle is part of the wait because the level number moves to 4 before the new board has
    // appeared.
    ASSERT_TRUE(RunUntil([&] { return g->level() == 4 && g->IsBoardIdle(); }, 10));
    Frames(150, 0.02f);  // well past the banner's flight
    EXPECT_FALSE(g->isGameOver);
    EXPECT_TRUE(g->propPanl->random->IsInteractable());
}

// A stored level or score a level cannot hold is read clamped, and logged.
TEST_F(GameManagerTest, OutOfRangeStoredLevelsAndScoresAreClamped) {
    // Each row holds the stored pair, the pair as it is read back, and the target. Levels are kept
    // between 1 and 100000000, scores at 0 or above. The third row's level is just within range:
    // it is read unchanged, although its target is at the int limit.
    struct {
        int level, score;
        int readLevel, readScore;
        int64_t target;
    } cases[] = {{2000000000, 5000, 100000000, 5000, std::numeric_limits<int>::max()},
                 {-4, -70, 1, 0, 1000},
                 {100000000, 0, 100000000, 0, std::numeric_limits<int>::max()},
                 {7, 300, 7, 300, 14000}};
    for (auto c : cases) {
        SCOPED_TRACE(c.level);
        // Counted before the run is loaded, so a clamp logged during loading shows as an increase.
        // The count must rise for the first two rows and stay the same for the last two.
        const int logged = CountLogged("is out of range");
        GameManager* g = LoadStoredRun(c.level, c.score);
        g->ContinueGame();
        EXPECT_EQ(g->level(), c.readLevel);
        EXPECT_EQ(g->score(), c.readScore);
        EXPECT_EQ(g->targetScore, c.target);
        EXPECT_GT(g->targetScore, 0);
        const bool clamped = c.level != c.readLevel || c.score != c.readScore;
        EXPECT_EQ(CountLogged("is out of range") > logged, clamped);
        g->GameBreak();
    }
}

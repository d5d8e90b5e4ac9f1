#include "game/puzzle/board/BoardCursor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/GameObject.h"
#include "engine/input/TestInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/SelectColorBarButtonControl.h"
#include "game/puzzle/windows/StartPanel.h"
#include "tests/support/PuzzleTest.h"

using engine::input::KeyCode;
using engine::input::TestInput;

namespace {

class BoardCursorTest : public testsupport::PuzzleTest {
protected:
    BoardCursor* Cursor() { return game()->gameObject()->GetComponent<BoardCursor>(); }
    void Press(KeyCode k, int times = 1) {
        for (int i = 0; i < times; ++i) {
            TestInput::PressKey(k);
            Frames(2, 0.02f);  // down in the first, up after it
        }
    }
    bool CursorShown() {
        BoardCursor* c = Cursor();
        return c->shown() && c->view() && c->view()->activeInHierarchy();
    }
};

TEST_F(BoardCursorTest, ArrowsMoveTheCursorWithinTheBoardAndAClickHidesIt) {
    LoadMain();
    auto show = SetBoard({"01", "10"});
    BoardCursor* c = Cursor();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->shown()) << "hidden until the first arrow key";
    Press(KeyCode::RightArrow);
    ASSERT_TRUE(CursorShown());
    EXPECT_EQ(c->posId(), P(0, 9)) << "the first key only shows it, on the bottom-left cell";
    EXPECT_EQ(c->view()->transform()->anchoredPosition, show->CellPosition(P(0, 9)));
    auto* image = c->view()->GetComponent<engine::ui::Image>();
    ASSERT_TRUE(image && image->sprite);
    EXPECT_FALSE(image->raycastTarget) << "taps go through it to the tiles";

    // Edges stop it; empty cells are fine to rest on.
    Press(KeyCode::LeftArrow, 2);
    Press(KeyCode::DownArrow);
    EXPECT_EQ(c->posId(), P(0, 9));
    Press(KeyCode::UpArrow, 12);
    EXPECT_EQ(c->posId(), P(0, 0));
    Press(KeyCode::RightArrow, 14);
    EXPECT_EQ(c->posId(), P(9, 0));
    EXPECT_EQ(c->view()->transform()->anchoredPosition, show->CellPosition(P(9, 0)));
    // Drawn over the tiles.
    engine::Transform* box = c->view()->transform()->parent();
    EXPECT_EQ(c->view()->transform()->GetSiblingIndex(), box->childCount() - 1);

    // A tap with the mouse hides it; the next arrow shows it where it was.
    TestInput::ClickAt({5, 5});
    Frames(1, 0.02f);
    EXPECT_FALSE(CursorShown());
    Press(KeyCode::DownArrow);
    EXPECT_TRUE(CursorShown());
    EXPECT_EQ(c->posId(), P(9, 0));

    // A new level starts without it.
    game()->ContinueGame(5, 0);
    Frames(1, 0.02f);
    EXPECT_FALSE(CursorShown());
}

// Enter or Space on a tile does what a tap on it does; on an empty cell or
// with the cursor hidden nothing happens.
TEST_F(BoardCursorTest, EnterOrSpacePopsTheGroupUnderTheCursorAsATapWould) {
    WriteSounds({"item_click"});
    LoadMain();
    GameManager* g = game();
    SetBoard({"0012"});
    Press(KeyCode::Return);
    EXPECT_FALSE(g->isMove) << "hidden: Enter taps nothing";
    EXPECT_EQ(Played("item_click"), 0);
    Press(KeyCode::RightArrow);  // shows it
    struct {
        KeyCode key;
        int column;
        int score;   // after the move's flyers landed
        int clicks;  // the finger's click sound
    } cases[] = {{KeyCode::Return, 0, 20, 1}, {KeyCode::Space, 1, 20, 1}, {KeyCode::Return, 3, 0, 1},
                 {KeyCode::Space, 5, 0, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.column);
        // A group of two at the left, one tile each in columns 2 and 3.
        SetBoard({"0012"});
        g->SetScore(0, true);
        const int coins = g->coinCount(), clicks = Played("item_click");
        Cursor()->column = c.column;
        Press(c.key);
        ASSERT_TRUE(RunUntil([&] { return g->IsQuiet(); }, 5));
        EXPECT_EQ(g->score(), c.score);
        EXPECT_EQ(g->coinCount() - coins, c.score ? 40 : 0) << "20 coins a tile, as for a tap";
        EXPECT_EQ(Played("item_click") - clicks, c.clicks);
    }
}

TEST_F(BoardCursorTest, NumberKeysPressThePropsAsTheirButtons) {
    LoadMain();
    auto show = SetBoard({"01", "10", "01"});
    GameManager* g = game();
    Press(KeyCode::Alpha4);  // double score
    EXPECT_EQ(g->scoreMul, 2);
    EXPECT_EQ(g->coinAddCount(), 9);
    Press(KeyCode::Alpha1);  // the buttons wait for the doubled move
    EXPECT_EQ(g->randomCount(), 10);
    g->SetScoreMul(1);
    Frames(1, 0.02f);
    Press(KeyCode::Alpha3);  // pop one: Enter then removes the tile under the cursor alone
    EXPECT_TRUE(g->_isPopOneing);
    Press(KeyCode::UpArrow);
    Press(KeyCode::UpArrow);
    Press(KeyCode::Return);
    EXPECT_FALSE(g->_isPopOneing);
    ASSERT_TRUE(RunUntil([&] { return g->IsQuiet(); }, 5));
    EXPECT_EQ(show->TileCount(), 5);
    EXPECT_EQ(g->popOneCount(), 9);
    Press(KeyCode::Alpha1);  // shuffle
    EXPECT_EQ(g->randomCount(), 9);
}

TEST_F(BoardCursorTest, TheColourBarIsChosenWithLeftRightAndEnter) {
    LoadMain();
    auto show = SetBoard({"0123"});
    GameManager* g = game();
    Press(KeyCode::Alpha2);  // select colour
    Press(KeyCode::RightArrow);
    Press(KeyCode::RightArrow);  // the tile of colour 1
    Press(KeyCode::Space);
    engine::GameObject* bar = g->SelectColorBar();
    ASSERT_TRUE(bar) << "the tap opened the bar";
    BoardCursor* c = Cursor();
    EXPECT_EQ(c->barChoice(), 0);
    Press(KeyCode::RightArrow, 3);
    Press(KeyCode::LeftArrow);
    EXPECT_EQ(c->barChoice(), 2);
    EXPECT_EQ(c->posId(), P(1, 9)) << "the arrows went to the bar";
    int chosen = -1, i = 0;
    for (auto* b : bar->GetComponentsInChildren<SelectColorBarButtonControl>()) {
        if (i == 2) chosen = b->colorId;
        EXPECT_FLOAT_EQ(b->transform()->localScale.x, i++ == 2 ? 1.25f : 1.0f) << "the chosen colour stands out";
    }
    Press(KeyCode::Return);
    EXPECT_EQ(show->TileAt(P(1, 9))->color, chosen);
    EXPECT_EQ(g->SelectColorBar(), nullptr);
    EXPECT_EQ(g->selectColorCount(), 9);
}

// Enter presses the default button of the window on top; the keys of the
// board do nothing behind a window.
TEST_F(BoardCursorTest, EnterAnswersTheWindowOnTop) {
    GameManager* g = LoadStoredRun(3, 2500);
    ASSERT_TRUE(RunUntil([&] { return g->startPanl->play->gameObject()->activeInHierarchy(); }, 2));
    TestInput::Click(g->startPanl->play->gameObject());
    ASSERT_TRUE(UIManager::Instance()->IsShowing(WindowType::ContinueWindow));
    Frames(30, 0.02f);
    Press(KeyCode::Return);
    EXPECT_TRUE(g->isPlaying) << "continue, the window's answer";
    EXPECT_EQ(g->level(), 3);
    ASSERT_TRUE(RunUntil([&] { return g->IsBoardIdle(); }, 10));

    // The settings window by the back key: the board keys wait, Enter closes it.
    Press(KeyCode::Escape);
    ASSERT_TRUE(UIManager::Instance()->IsShowing(WindowType::SettingWindow));
    Frames(30, 0.02f);
    Press(KeyCode::Alpha1);
    Press(KeyCode::RightArrow);
    EXPECT_EQ(g->randomCount(), 10);
    EXPECT_FALSE(Cursor()->shown());
    Press(KeyCode::Return);
    EXPECT_FALSE(UIManager::Instance()->IsShowing(WindowType::SettingWindow));
    EXPECT_TRUE(g->isPlaying);
    Frames(20, 0.02f);
    Press(KeyCode::RightArrow);
    EXPECT_TRUE(Cursor()->shown());

    // The cursor over the board, for a look (MORVELITH_SHOT_DIR).
    Press(KeyCode::RightArrow, 4);
    Press(KeyCode::UpArrow, 4);
    if (const char* dir = std::getenv("MORVELITH_SHOT_DIR")) {
        auto out = engine::render::FrameRenderer::CreateOffscreen(540, 960);
        out->Render();
        out->SavePng(std::string(dir) + "/BoardCursor.png");
    }
}

}  // namespace

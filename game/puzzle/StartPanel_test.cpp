/*
 * Checks the title screen of the loaded main scene: first the loading bar that has to fill before
 * the three buttons appear, then what each button opens. Both tests take the panel from
 * GameManager and run frames until the play button is active, because a click before that does not
 * land.
 */
#include "game/puzzle/StartPanel.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/TestInput.h"
#include "engine/ui/Button.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/PercentSlider.h"
#include "tests/support/PuzzleTest.h"

namespace {

using engine::input::TestInput;

class StartPanelTest : public testsupport::PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        WriteSounds({"按钮"});
    }
    // A hidden parent also makes this false, so it covers hiding the button itself or anything
    // above it.
    static bool Shown(engine::ui::Button* b) { return b && b->gameObject()->activeInHierarchy(); }
};

TEST_F(StartPanelTest, ButtonsAppearOnceTheLoadingBarHasFilled) {
    GameManager* g = LoadMain();
    StartPanel* panel = g->startPanl.get();
    ASSERT_TRUE(panel && panel->percentSlider);
    PercentSlider* bar = panel->percentSlider.get();
    for (auto* b : {panel->setting.get(), panel->play.get(), panel->record.get()}) {
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(Shown(b));
    }
    EXPECT_TRUE(bar->gameObject()->activeInHierarchy());
    EXPECT_FALSE(TestInput::Click(panel->play->gameObject())) << "play is not there yet";
    EXPECT_FALSE(g->isPlaying);

    Frames(40, 0.01f);  // 0.4 s: the fill is on its way
    // The two bounds together catch the bar in mid-fill, neither idle nor full.
    EXPECT_GT(bar->len->sizeDelta.x, 64);
    EXPECT_LT(bar->len->sizeDelta.x, bar->size.x);
    EXPECT_FALSE(Shown(panel->play.get()));

    ASSERT_TRUE(RunUntil([&] { return Shown(panel->play.get()); }, 1));
    // The absolute clock is compared with the load time, so this relies on time starting near zero
    // with the scene. The 0.05 tolerance allows for the frame in which the wait ends.
    EXPECT_NEAR(engine::Time::time, StartPanel::kLoadSeconds, 0.05f);
    EXPECT_FLOAT_EQ(bar->len->sizeDelta.x, bar->size.x);
    EXPECT_FALSE(bar->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Shown(panel->setting.get()));
    EXPECT_TRUE(Shown(panel->record.get()));

    panel->setEnbal(false);
    // One button still visible makes the whole expression true, so all three must be hidden.
    EXPECT_FALSE(Shown(panel->setting.get()) || Shown(panel->play.get()) || Shown(panel->record.get()));
}

TEST_F(StartPanelTest, EachButtonOpensItsScreenWithTheButtonSound) {
    GameManager* g = LoadMain();
    StartPanel* panel = g->startPanl.get();
    ASSERT_TRUE(RunUntil([&] { return Shown(panel->play.get()); }, 2));
    auto* ui = UIManager::Instance();

    ASSERT_TRUE(TestInput::Click(panel->setting->gameObject()));
    EXPECT_TRUE(ui->IsShowing(WindowType::SettingWindow));
    // Played gives a running total, hence 1, 2 and 3 after the successive clicks.
    EXPECT_EQ(Played("按钮"), 1);
    ui->HideWindow(WindowType::SettingWindow);
    // Frames pass after hiding so that the window is out of the way of the next click.
    Frames(30);

    ASSERT_TRUE(TestInput::Click(panel->record->gameObject()));
    EXPECT_TRUE(ui->IsShowing(WindowType::RecordsWindow));
    EXPECT_EQ(Played("按钮"), 2);
    ui->HideWindow(WindowType::RecordsWindow);
    Frames(30);

    ASSERT_TRUE(TestInput::Click(panel->play->gameObject()));
    EXPECT_TRUE(g->isPlaying) << "a first start begins a new game";
    EXPECT_EQ(g->level(), 1);
    EXPECT_EQ(Played("按钮"), 3);
}

}  // namespace

/*
 * Checks when the title screen offers its buttons and what each of them opens. The tests load the
 * main scene, take the panel from the controller and advance frames until a state appears or a
 * time limit passes. The limits are chosen against the bar's 0.8 s fill and the configuration's
 * retry after 5 s, so they show which event caused a change.
 */
#include "game/puzzle/windows/StartPanel.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/TestInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/GameConfigManager.h"
#include "game/puzzle/windows/PercentSlider.h"
#include "tests/support/PuzzleTest.h"

namespace {

using engine::input::TestInput;

class StartPanelTest : public testsupport::PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        WriteSounds({"按钮"});
    }
    // Uses the state in the hierarchy, so a button under an inactive parent also counts as hidden.
    static bool Shown(engine::ui::Button* b) { return b && b->gameObject()->activeInHierarchy(); }
    // Two objects' rectangles on the screen share some area.
    static bool Overlap(engine::GameObject* a, engine::GameObject* b) {
        auto box = [](engine::GameObject* go) {
            const engine::Vector2 c = TestInput::ScreenCenterOf(go);
            // Half the size on screen, with the x scale used for both axes: this assumes uniform
            // scaling. A 200 x 80 rectangle at scale 0.5 gives a half size of 50 x 20.
            const engine::Vector2 half = go->transform()->rectSize() * go->transform()->lossyScale().x * 0.5f;
            return std::pair{c - half, c + half};
        };
        auto [a0, a1] = box(a);
        auto [b0, b1] = box(b);
        // The comparisons are strict, so rectangles that merely share an edge do not overlap.
        return a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y;
    }
};

// The first configuration allows play; offline that is the stored copy,
// within the first frames, long before the loading bar has filled.
TEST_F(StartPanelTest, ButtonsAppearWithTheFirstConfigurationNotWithTheBar) {
    GameManager* g = LoadMain();
    StartPanel* panel = g->startPanl.get();
    ASSERT_TRUE(panel && panel->percentSlider);
    PercentSlider* bar = panel->percentSlider.get();
    // The limit of 0.2 s is far below the 0.8 s fill, so buttons seen here cannot have waited for
    // the bar.
    ASSERT_TRUE(RunUntil([&] { return Shown(panel->play.get()); }, 0.2f)) << "the stored configuration allows play";
    EXPECT_TRUE(Shown(panel->setting.get()));
    EXPECT_TRUE(Shown(panel->record.get()));
    EXPECT_TRUE(Logged("use local gameconfig!"));
    EXPECT_TRUE(bar->gameObject()->activeInHierarchy()) << "the bar still fills";
    // The tip text has a rectangle of its own, so it is tested against each button separately from
    // the bar.
    for (engine::ui::Button* b : {panel->setting.get(), panel->play.get(), panel->record.get()})
        for (engine::GameObject* part : {bar->gameObject(), bar->tipsTop->gameObject()})
            EXPECT_FALSE(Overlap(part, b->gameObject())) << part->name << " covers " << b->gameObject()->name;

    Frames(40, 0.01f);  // 0.4 s more: the fill is on its way
    EXPECT_GT(bar->len->sizeDelta.x, 64);
    EXPECT_LT(bar->len->sizeDelta.x, bar->size.x);
    ASSERT_TRUE(RunUntil([&] { return !bar->gameObject()->activeInHierarchy(); }, 1));
    // The bar must vanish when its fill ends, not when play was allowed, so the clock reads about
    // 0.8 s here.
    EXPECT_NEAR(engine::Time::time, StartPanel::kLoadSeconds, 0.05f);
    EXPECT_TRUE(Shown(panel->play.get()));

    // Permission can be withdrawn after the title is ready, and all three buttons must follow.
    panel->setEnbal(false);
    EXPECT_FALSE(Shown(panel->setting.get()) || Shown(panel->play.get()) || Shown(panel->record.get()));
}

TEST_F(StartPanelTest, WithoutAnyConfigurationTheButtonsStayHidden) {
    // Set before LoadMain, so that the very first load already fails to find a stored
    // configuration.
    VeskGames::Config::ConfigManager<GameConfig>::Instance()->localConfigPath = "Configs/NoSuchGameConfig";
    GameManager* g = LoadMain();
    StartPanel* panel = g->startPanl.get();
    // Six seconds outlast both the fill and the retry after 5 s, which is why two failures are
    // expected in the log below.
    EXPECT_FALSE(RunUntil([&] { return Shown(panel->play.get()); }, 6)) << "a full bar no longer allows play";
    EXPECT_TRUE(panel->percentSlider->gameObject()->activeInHierarchy()) << "the title says it is loading";
    EXPECT_EQ(panel->percentSlider->tipsTop->text, "Loading…");
    EXPECT_FALSE(TestInput::Click(panel->play->gameObject()));
    EXPECT_EQ(CountLogged("load config fail!"), 2) << "tried again after 5 s";
    // The flag is true although both attempts failed, so it does not tell that a configuration
    // exists.
    EXPECT_TRUE(GameConfigManager::Instance()->gameConfigManagerLoadDone);
}

TEST_F(StartPanelTest, EachButtonOpensItsScreenWithTheButtonSound) {
    GameManager* g = LoadMain();
    StartPanel* panel = g->startPanl.get();
    ASSERT_TRUE(RunUntil([&] { return Shown(panel->play.get()); }, 2));
    auto* ui = UIManager::Instance();

    ASSERT_TRUE(TestInput::Click(panel->setting->gameObject()));
    EXPECT_TRUE(ui->IsShowing(WindowType::SettingWindow));
    // The sound count is not cleared in this test, so it runs 1, 2, 3 over the three clicks.
    EXPECT_EQ(Played("按钮"), 1);
    ui->HideWindow(WindowType::SettingWindow);
    // Gives the hidden window time to go away before the next title button is clicked; the same
    // wait follows the records window.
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

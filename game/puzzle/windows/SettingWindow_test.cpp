/*
 * Drives the settings window with simulated clicks and checks that one switch change reaches the
 * window's flag, the controller, the sound player and the stored preference together. The fixture
 * writes its sounds first, a test then loads a scene, and Open() shows the window and waits out
 * its animation. Results are read back from the singletons and PlayerPrefs, not only from the
 * window. The last test leaves a level through the window and checks that the stored run is
 * unchanged.
 */
#include "game/puzzle/windows/SettingWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/input/TestInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/sound/SoundLoopMan.h"
#include "game/puzzle/sound/SoundMan.h"
#include "game/puzzle/windows/StartPanel.h"
#include "tests/support/PuzzleTest.h"

namespace {

using engine::PlayerPrefs;
using engine::input::TestInput;

class SettingWindowTest : public testsupport::PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        WriteSounds({"按钮", "setting_click", "背景"});
    }
    SettingWindow* Open() {
        UIManager::Instance()->ShowWindow(WindowType::SettingWindow, nullptr);
        Frames(40);  // past the show animation, so clicks land
        return static_cast<SettingWindow*>(UIManager::Instance()->GetWindow(WindowType::SettingWindow));
    }
};

TEST_F(SettingWindowTest, ASwitchFlipsItsFlagPersistsItAndShowsItsSprite) {
    struct Case {
        PrefsType type;
        const char* stem;
        // Pointers to members let one loop body read the same switch in three different objects,
        // as in w->*c.flag and g->*c.setting.
        bool SettingWindow::*flag;
        bool GameManager::*setting;
        bool SoundMan::*player;
    };
    const Case cases[] = {
        {PrefsType::bgMusic, "Sprites1/BgMusic_", &SettingWindow::bgMusicOn, &GameManager::bgMusic, &SoundMan::bgMusic},
        {PrefsType::shake, "Sprites1/Shake_", &SettingWindow::shakeOn, &GameManager::shake, &SoundMan::shake},
        {PrefsType::keypadTone, "Sprites1/KeypadTone_", &SettingWindow::keypadToneOn, &GameManager::keypadTone,
         &SoundMan::keypadTone},
    };
    GameManager* g = LoadMain();
    SettingWindow* w = Open();
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(PrefsTypeName(c.type));
        // Any type other than bgMusic and shake falls through to the keypad tone, here and for the
        // icon below, so a new row in the table also needs its own branch in both.
        engine::ui::Button* button = c.type == PrefsType::bgMusic ? w->bgMusic.get()
                                     : c.type == PrefsType::shake ? w->shake.get()
                                                                  : w->keypadTone.get();
        engine::ui::Image* icon = c.type == PrefsType::bgMusic ? w->i_bgMusic.get()
                                  : c.type == PrefsType::shake ? w->i_shake.get()
                                                               : w->i_keypadTone.get();
        ASSERT_TRUE(button && icon);
        ASSERT_EQ(icon->transform()->parent(), button->transform()) << "the switch's own picture";
        const bool before = g->*c.setting;
        ASSERT_EQ(w->*c.flag, before) << "shown as the controller has it";
        ASSERT_EQ(icon->sprite->name, std::string(c.stem) + (before ? "True" : "False"));

        // Two clicks per switch: the first flips it, the second restores it, so the next case
        // starts from unchanged settings. With before = true, the flag goes false and then true,
        // and the stored number 1 and then 0.
        for (bool expected : {!before, before}) {
            // Cleared for each click, or a sound from an earlier click would satisfy the check on
            // setting_click.
            audio->ClearCalls();
            ASSERT_TRUE(TestInput::Click(button->gameObject()));
            EXPECT_EQ(w->*c.flag, expected);
            EXPECT_EQ(g->*c.setting, expected);
            EXPECT_EQ(SoundMan::Get()->*c.player, expected);
            // The default -1 is neither 0 nor 1, so a key that was never written fails the check
            // instead of passing as a stored value.
            EXPECT_EQ(PlayerPrefs::GetInt(PrefsTypeName(c.type), -1), expected ? 0 : 1) << "stored inverted";
            EXPECT_EQ(icon->sprite->name, std::string(c.stem) + (expected ? "True" : "False"));
            // The click sound follows the effects switch as it is after the click.
            EXPECT_EQ(Played("setting_click") > 0, g->keypadTone);
        }
    }
    // Music off pauses the loop at once.
    ASSERT_TRUE(TestInput::Click(w->bgMusic->gameObject()));
    // The loop left the music as it found it, so this one extra click turns it off, provided it
    // started on.
    EXPECT_FALSE(SoundLoopMan::Get()->isBgMusic);
}

TEST_F(SettingWindowTest, OpeningShowsTheSwitchesAsStored) {
    // The preferences are inverted, so 1 stores the music as off and 0 stores shake as on. They
    // are written before LoadMain because the controller's flags are checked straight after it.
    PlayerPrefs::SetInt("bgMusic", 1);
    PlayerPrefs::SetInt("shake", 0);
    GameManager* g = LoadMain();
    ASSERT_FALSE(g->bgMusic);
    ASSERT_TRUE(g->shake);
    SettingWindow* w = Open();
    EXPECT_EQ(w->i_bgMusic->sprite->name, "Sprites1/BgMusic_False");
    EXPECT_EQ(w->i_shake->sprite->name, "Sprites1/Shake_True");
    // This test stores nothing for the keypad tone and still expects it on.
    EXPECT_EQ(w->i_keypadTone->sprite->name, "Sprites1/KeypadTone_True");
    EXPECT_FALSE(w->bgMusicOn);
    EXPECT_TRUE(w->shakeOn);
}

TEST_F(SettingWindowTest, BackToTitleFromALevelLeavesItAndClosesTheWindow) {
    // The stored run has level 3 and score 1200, the values that must still be in PlayerPrefs at
    // the end.
    GameManager* g = LoadStoredRun(3, 1200, 3);
    g->ContinueGame();
    ASSERT_TRUE(RunUntil([&] { return g->IsBoardIdle(); }, 5));
    // The live score now differs from the stored 1200, so the later check can tell whether leaving
    // wrote it.
    g->SetScore(1500, true);  // scored in the level, lost by leaving

    SettingWindow* w = Open();
    // Drops what was recorded up to here, so the count of 1 below belongs to the click alone.
    audio->ClearCalls();
    ASSERT_TRUE(TestInput::Click(w->toMain->gameObject()));
    EXPECT_FALSE(UIManager::Instance()->IsShowing(WindowType::SettingWindow));
    EXPECT_FALSE(g->isPlaying);
    EXPECT_TRUE(g->isBreak);
    EXPECT_TRUE(g->startPanl->gameObject()->activeSelf());
    EXPECT_FALSE(g->propPanl->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 1200);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_EQ(Played("按钮"), 1);
    // IsShowing turns false right after the click, but the window's object is only expected to be
    // inactive once these frames have run.
    Frames(20);
    EXPECT_FALSE(w->gameObject()->activeSelf());

    // On the title screen there is no level to leave: the button is not offered.
    w = Open();
    EXPECT_FALSE(w->toMain->gameObject()->activeInHierarchy());
    // A click on a hidden button must report false and change nothing: the window stays open and
    // the score stays stored.
    EXPECT_FALSE(TestInput::Click(w->toMain->gameObject()));
    EXPECT_TRUE(UIManager::Instance()->IsShowing(WindowType::SettingWindow));
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 1200);
}

}  // namespace

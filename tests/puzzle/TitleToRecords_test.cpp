// End to end: a returning player goes through the title screen, its windows
// and a level only by clicking, as on the device.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/input/TestInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/bot/PuzzleBot.h"
#include "game/puzzle/windows/RecordsWindow.h"
#include "game/puzzle/board/StarsShow.h"
#include "tests/support/FakeAdAdapter.h"
#include "tests/support/PuzzleTest.h"

using engine::PlayerPrefs;
using engine::input::TestInput;

namespace {

class TitleToRecordsTest : public testsupport::PuzzleTest {
protected:
    // Clicks `path` once it shows and takes clicks; fails the test otherwise.
    void Tap(const std::string& path) {
        SCOPED_TRACE(path);
        engine::GameObject* go = nullptr;
        ASSERT_TRUE(RunUntil(
            [&] {
                go = engine::GameObject::Find(path);
                if (!go || !go->activeInHierarchy()) return false;
                auto* b = go->GetComponent<engine::ui::Button>();
                return !b || b->IsInteractable();
            },
            10));
        Frames(36, 1.0f / 60);  // let an opening window finish growing
        ASSERT_TRUE(TestInput::Click(go));
    }
    void WaitForBoard() { ASSERT_TRUE(RunUntil([this] { return game()->IsBoardIdle(); }, 15)); }
    void Move() {
        WaitForBoard();
        StarsShow* board = game()->starsShow.get();
        const int p = PuzzleBot::ChooseMove(board->catPosition);
        ASSERT_GE(p, 0);
        TestInput::ClickAt(TestInput::ScreenCenterOf(board->TileAt(p)->gameObject()));
        Frames(1, 0.02f);
    }
    std::string TextAt(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }
};

TEST_F(TitleToRecordsTest, PlayPropSettingsTitleContinueNewGameAndResume) {
    GameManager* g = LoadStoredRun(3, 2500, 1);  // the level opens with its gift
    auto ads = testsupport::FakeAdAdapter::Install();

    // Play offers to continue the stored run; the level opens with its gift.
    Tap("Canvas/StartPanel/play");
    EXPECT_EQ(TextAt("Window/ContinueWindow/Content/levelRow/value"), "3");
    EXPECT_EQ(TextAt("Window/ContinueWindow/Content/scoreRow/value"), "2500");
    Tap("Window/ContinueWindow/Content/continue");
    EXPECT_TRUE(g->isPlaying);
    EXPECT_EQ(TextAt("Window/PassGiftBagWindow/Content/progress/percent"), "2/1");
    Tap("Window/PassGiftBagWindow/Content/close");

    // A few moves and a prop.
    for (int i = 0; i < 3; ++i) Move();
    WaitForBoard();
    EXPECT_GT(g->score(), 2500);
    Tap("Canvas/PropPanel/frame/props/random");
    EXPECT_EQ(g->randomCount(), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("randomCount"), 9);

    // Settings from the HUD: a switch, then back to the title.
    Tap("Canvas/PropPanel/frame/top/setting");
    Tap("Window/SettingWindow/Content/keypadTone");
    EXPECT_FALSE(g->keypadTone);
    EXPECT_EQ(PlayerPrefs::GetInt("keypadTone"), 1);
    Tap("Window/SettingWindow/Content/toMain");
    EXPECT_FALSE(g->isPlaying);
    EXPECT_EQ(g->score(), 2500) << "leaving puts back the level-start score";
    EXPECT_EQ(g->level(), 3);

    // Continue again, this time starting over (after a video): the run is saved.
    Tap("Canvas/StartPanel/play");
    Tap("Window/ContinueWindow/Content/newGame");
    EXPECT_EQ(ads->rewardShows, 1);
    EXPECT_TRUE(g->isPlaying);
    EXPECT_EQ(g->level(), 1);
    RecordsData saved = GameData::ReadRecords();
    ASSERT_EQ(saved.list.size(), 1u);
    EXPECT_EQ(saved.list[0].level, 3);
    EXPECT_EQ(saved.list[0].score, 2500);
    Move();
    Tap("Canvas/PropPanel/frame/top/setting");
    Tap("Window/SettingWindow/Content/toMain");

    // The saved run is listed and resumed; the new run had no score to save.
    Tap("Canvas/StartPanel/record");
    engine::GameObject* view = engine::GameObject::Find("Window/RecordsWindow/Content/viewport/view");
    ASSERT_TRUE(view);
    ASSERT_EQ(view->transform()->childCount(), 1);
    engine::GameObject* row = view->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(TextAt("Window/RecordsWindow/Content/viewport/view/" + row->name + "/level"), "3");
    auto* records = dynamic_cast<RecordsWindow*>(UIManager::Instance()->GetWindow(WindowType::RecordsWindow));
    ASSERT_TRUE(records && records->hint);
    EXPECT_FALSE(records->hint->activeSelf());
    Tap("Window/RecordsWindow/Content/viewport/view/" + row->name + "/ad");
    EXPECT_EQ(ads->rewardShows, 2);
    EXPECT_TRUE(g->isPlaying);
    EXPECT_EQ(g->level(), 3);
    EXPECT_EQ(g->score(), 2500);
    EXPECT_TRUE(GameData::ReadRecords().list.empty());
    EXPECT_FALSE(UIManager::Instance()->IsShowing(WindowType::RecordsWindow));
}

}  // namespace

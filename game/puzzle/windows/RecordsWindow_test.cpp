#include "game/puzzle/windows/RecordsWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/TestInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/windows/RecordOption.h"
#include "tests/support/FakeAdAdapter.h"
#include "tests/support/PuzzleTest.h"

namespace {

class RecordsWindowTest : public testsupport::PuzzleTest {
protected:
    RecordsWindow* Open() {
        UIManager::Instance()->ShowWindow(WindowType::RecordsWindow, nullptr);
        Frames(1);
        return static_cast<RecordsWindow*>(UIManager::Instance()->GetWindow(WindowType::RecordsWindow));
    }
    // `n` saved runs, best first: run i at level i + 1 with 1000 points per
    // level of the ones after it.
    static void SaveRunsOfLevels(int n) {
        std::vector<RecordData> runs;
        for (int i = 0; i < n; ++i) runs.push_back({i + 1, (n - i) * 1000, i + 1});
        SaveRuns(runs);
    }
    static std::vector<RecordOption*> Rows(RecordsWindow* w) {
        std::vector<RecordOption*> rows;
        for (engine::Transform* t : w->view->children())
            if (auto* r = t->gameObject()->GetComponent<RecordOption>()) rows.push_back(r);
        return rows;
    }
};

TEST_F(RecordsWindowTest, NoSavedRunShowsOnlyTheHint) {
    LoadMain();
    RecordsWindow* w = Open();
    ASSERT_TRUE(w && w->view && w->hint && w->header);
    EXPECT_TRUE(w->hint->activeSelf());
    EXPECT_FALSE(w->header->activeSelf());
    EXPECT_TRUE(Rows(w).empty());
    EXPECT_TRUE(std::filesystem::exists(GameData::RecordsPath())) << "created empty on first read";
}

TEST_F(RecordsWindowTest, RowsShowTheRunsBestFirstAndAreReusedOrDestroyedFromTheEnd) {
    LoadMain();
    SaveRuns({{7, 9000, 1}, {4, 5200, 2}, {2, 800, 3}});
    RecordsWindow* w = Open();
    std::vector<RecordOption*> rows = Rows(w);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(w->hint->activeSelf());
    EXPECT_TRUE(w->header->activeSelf());
    const char* expected[3][3] = {{"1", "7", "9000"}, {"2", "4", "5200"}, {"3", "2", "800"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->rank->text, expected[i][0]);
        EXPECT_EQ(rows[i]->level->text, expected[i][1]);
        EXPECT_EQ(rows[i]->score->text, expected[i][2]);
    }
    EXPECT_EQ(rows[1]->data, (RecordData{4, 5200, 2}));

    // Fewer runs: the first row is kept with new content, the rest go.
    SaveRuns({{9, 12000, 1}});
    UIManager::Instance()->HideWindow(WindowType::RecordsWindow);
    Frames(20);
    Open();
    std::vector<RecordOption*> after = Rows(w);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], rows[0]);
    EXPECT_EQ(after[0]->score->text, "12000");
    EXPECT_EQ(w->items.size(), 1u);

    // More again: the kept row plus new ones.
    SaveRuns({{9, 12000, 1}, {3, 100, 2}});
    Open();
    after = Rows(w);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], rows[0]);
    EXPECT_EQ(after[1]->level->text, "3");

    // Emptied: no row, the hint.
    SaveRuns({});
    Open();
    EXPECT_TRUE(Rows(w).empty());
    EXPECT_TRUE(w->hint->activeSelf());
}

// More runs than the window holds: the list scrolls by dragging, and only
// rows wholly inside the viewport are drawn and take clicks. The window has
// rows for one screenful; scrolling gives them the runs that come into view.
TEST_F(RecordsWindowTest, ALongListScrollsAndShowsOnlyTheRowsThatFit) {
    using engine::input::Input;
    using engine::input::TestInput;
    LoadMain();
    SaveRunsOfLevels(9);
    RecordsWindow* w = Open();
    Frames(40);
    // The runs (by index, best first) whose rows are drawn.
    auto visible = [&] {
        std::vector<int> shown;
        for (auto& row : w->items)
            if (row->gameObject()->GetComponent<engine::ui::CanvasGroup>()->alpha == 1) shown.push_back(row->data.rank - 1);
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    const std::vector<int> top = visible();
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top.front(), 0);
    EXPECT_LT(top.back(), 8) << "the last run does not fit at first";
    EXPECT_LT(w->items.size(), 9u) << "rows for what fits, not one per run";
    RecordOption* cut = w->items.back().get();
    EXPECT_EQ(cut->data.rank - 1, top.back() + 1) << "the row half scrolled in";
    EXPECT_FALSE(TestInput::Click(cut->ad->gameObject())) << "a hidden row takes no click";

    // Drag upwards from a row's resume button: the list follows, no resume.
    const engine::Vector2 from = TestInput::ScreenCenterOf(w->items[1]->ad->gameObject());
    Input::FeedPointerDown(from);
    for (int step = 1; step <= 20; ++step) Input::FeedPointerMove({from.x, from.y + 60.0f * float(step)});
    Input::FeedPointerUp({from.x, from.y + 1200});
    Frames(1);
    EXPECT_FALSE(game()->isPlaying);
    EXPECT_TRUE(UIManager::Instance()->IsShowing(WindowType::RecordsWindow));
    const std::vector<int> bottom = visible();
    ASSERT_FALSE(bottom.empty());
    EXPECT_EQ(bottom.back(), 8) << "scrolled to the end and no further";
    EXPECT_GT(bottom.front(), 0);
    EXPECT_EQ(bottom.size(), top.size());
    const float end = w->scroll();
    EXPECT_GT(end, 0);

    // Showing it again starts from the top.
    Open();
    EXPECT_EQ(w->scroll(), 0);
    EXPECT_EQ(visible(), top);
}

// Twelve runs, five in view: the wheel scrolls a row a notch, the scroll bar
// shows where the rows in view lie, Up and Down move a selection into view
// and Enter resumes the selected run (after its video).
TEST_F(RecordsWindowTest, TheWheelAndTheKeysScrollAndEnterResumesTheSelectedRun) {
    using engine::input::KeyCode;
    using engine::input::TestInput;
    LoadMain();
    SaveRunsOfLevels(12);
    auto fake = testsupport::FakeAdAdapter::Install();
    RecordsWindow* w = Open();
    Frames(40);
    ASSERT_TRUE(w->scrollBar && w->thumb);
    EXPECT_TRUE(w->scrollBar->activeInHierarchy()) << "rows are hidden below";
    const float track = w->scrollBar->transform()->rectSize().y;
    EXPECT_LT(w->thumb->sizeDelta.y, track);
    EXPECT_FLOAT_EQ(w->thumb->anchoredPosition.y, 0);

    const engine::Vector2 list = TestInput::ScreenCenterOf(w->viewport->gameObject());
    TestInput::Scroll(list, -2);  // toward the player: down the list
    Frames(1);
    EXPECT_EQ(w->firstShown(), 2);
    EXPECT_LT(w->thumb->anchoredPosition.y, 0) << "the thumb moved down";
    TestInput::Scroll(list, 10);
    Frames(1);
    EXPECT_EQ(w->scroll(), 0) << "and back, no further than the top";

    for (int i = 0; i < 8; ++i) {
        TestInput::PressKey(KeyCode::DownArrow);
        Frames(2);
    }
    EXPECT_EQ(w->selected(), 7);
    EXPECT_GT(w->firstShown(), 0) << "the selection was scrolled into view";
    TestInput::PressKey(KeyCode::UpArrow);
    Frames(2);
    ASSERT_EQ(w->selected(), 6);
    ASSERT_TRUE(w->DefaultButton());
    TestInput::PressKey(KeyCode::Return);
    Frames(3);
    EXPECT_EQ(fake->rewardShows, 1);
    EXPECT_TRUE(game()->isPlaying);
    EXPECT_EQ(game()->level(), 7) << "the selected run";
    EXPECT_EQ(game()->score(), 6000);
}

// With every run in view there is no scroll bar.
TEST_F(RecordsWindowTest, AListThatFitsHasNoScrollBar) {
    LoadMain();
    SaveRuns({{2, 800, 1}});
    RecordsWindow* w = Open();
    Frames(5);
    EXPECT_FALSE(w->scrollBar->activeInHierarchy());
}

// A long list costs one screenful of rows, wherever it is scrolled to.
TEST_F(RecordsWindowTest, AHundredThousandRunsKeepOneScreenfulOfRows) {
    LoadMain();
    RecordsWindow* w = Open();
    ASSERT_TRUE(w);
    RecordsData many;
    const int n = 100000;
    many.list.reserve(n);
    for (int i = 0; i < n; ++i) many.list.push_back({i % 50 + 1, n - i, i + 1});
    w->ShowRuns(many);
    Frames(1);
    const size_t rows = w->items.size();
    EXPECT_LE(rows, 8u);
    EXPECT_EQ(w->items[0]->rank->text, "1");
    engine::input::PointerEventData drag;
    drag.delta = {0, 1e9f};  // far past the end
    w->OnDrag(drag);
    w->OnEndDrag(drag);
    Frames(1);
    EXPECT_EQ(w->items.size(), rows);
    EXPECT_EQ(w->items.back()->rank->text, "100000") << "the last run is reached";
    EXPECT_EQ(w->items.back()->data, many.list.back());
    EXPECT_EQ(w->firstShown(), n - int(rows));
    // Half-way: the rows show consecutive runs from there.
    drag.delta = {0, -w->scroll() / 2 * w->viewport->lossyScale().y};  // screen pixels
    w->OnDrag(drag);
    Frames(1);
    const int first = w->firstShown();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, n - int(rows));
    for (size_t i = 0; i < rows; ++i) EXPECT_EQ(w->items[i]->data.rank, first + int(i) + 1);
}

}  // namespace

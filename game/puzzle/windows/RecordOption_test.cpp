/*
 * Drives the resume button of the saved-runs list from click to resumed game, with a fake ad
 * adapter standing in for real videos. The tests save a list of runs, open the window and click a
 * row, then compare the saved runs and the game's level and score with what is expected. The
 * adapter's switches pick the path: a video that closes within the click, one that is not ready,
 * or one that stays open until CloseLast.
 */
#include "game/puzzle/windows/RecordOption.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/input/TestInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/PuzzleADManager.h"
#include "game/puzzle/windows/RecordsWindow.h"
#include "tests/support/FakeAdAdapter.h"
#include "tests/support/PuzzleTest.h"

namespace {

using engine::PlayerPrefs;
using engine::input::TestInput;

class RecordOptionTest : public testsupport::PuzzleTest {
protected:
    static std::vector<RecordData> Saved() { return GameData::ReadRecords().list; }
    // Opens the saved-runs window and clicks the resume button of row `row`.
    bool ClickResume(size_t row) {
        UIManager::Instance()->ShowWindow(WindowType::RecordsWindow, nullptr);
        // Forty frames let the opening finish, so that the click lands on the button. Row index
        // equals run index only because a fresh showing starts at the top; a row beyond the
        // window's pool gives false.
        Frames(40);
        auto* w = static_cast<RecordsWindow*>(UIManager::Instance()->GetWindow(WindowType::RecordsWindow));
        if (!w || row >= w->items.size()) return false;
        return TestInput::Click(w->items[row]->ad->gameObject());
    }
};

// The current run (level and score counters) is put among the saved runs
// and the chosen one taken out, wherever the insertion moved it.
TEST_F(RecordOptionTest, ResumingSavesTheCurrentRunAndRemovesTheChosenOne) {
    struct Case {
        const char* what;
        int level, score;  // the current run
        size_t row;        // the run chosen
        std::vector<RecordData> before, after;
    };
    const std::vector<RecordData> two{{5, 500, 1}, {3, 200, 2}};
    // In the fourth case the score 300 goes in between 500 and 200 and pushes the chosen run from
    // index 1 to 2. Removing by the old index would drop the current run instead.
    const Case cases[] = {
        {"current above both, chosen first", 7, 800, 0, two, {{7, 800, 1}, {3, 200, 2}}},
        {"current above both, chosen last", 7, 800, 1, two, {{7, 800, 1}, {5, 500, 2}}},
        {"current between, chosen first", 6, 300, 0, two, {{6, 300, 1}, {3, 200, 2}}},
        {"current between, chosen last", 6, 300, 1, two, {{5, 500, 1}, {6, 300, 2}}},
        {"current below both", 9, 100, 0, two, {{3, 200, 1}, {9, 100, 2}}},
        {"same score goes after the chosen", 9, 500, 0, two, {{9, 500, 1}, {3, 200, 2}}},
        {"no current run", 1, 0, 0, two, {{3, 200, 1}}},
        {"the only run", 4, 0, 0, {{2, 50, 1}}, {}},
        {"two runs alike, the second chosen", 8, 900, 2, {{5, 500, 1}, {5, 500, 2}, {5, 500, 3}, {1, 10, 4}},
         {{8, 900, 1}, {5, 500, 2}, {5, 500, 3}, {1, 10, 4}}},
    };
    auto ads = testsupport::FakeAdAdapter::Install();
    GameManager* g = LoadMain();
    WriteSounds({"按钮"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before this one left a run in play, so go back to the title before setting the
        // counters.
        g->ToTitle();
        g->SetCount(PrefsType::level, c.level);
        g->SetCount(PrefsType::score, c.score);
        SaveRuns(c.before);
        const RecordData chosen = c.before[c.row];
        // One adapter serves all the cases and its counter keeps growing, so only the difference
        // is checked.
        const int shows = ads->rewardShows;

        ASSERT_TRUE(ClickResume(c.row));
        EXPECT_EQ(ads->rewardShows, shows + 1);
        EXPECT_EQ(Saved(), c.after);
        EXPECT_TRUE(g->isPlaying);
        EXPECT_EQ(g->level(), chosen.level);
        EXPECT_EQ(g->score(), chosen.score);
        EXPECT_EQ(PlayerPrefs::GetInt("level"), chosen.level);
        EXPECT_FALSE(UIManager::Instance()->IsShowing(WindowType::RecordsWindow));
        // Ranks stay 1..n.
        const auto saved = Saved();
        for (size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(saved[i].rank, int(i) + 1);
        // Lets the closing window finish before the next case opens it again.
        Frames(20);
    }
    EXPECT_GE(Played("按钮"), 1);
}

TEST_F(RecordOptionTest, WithoutAVideoNothingChanges) {
    auto ads = testsupport::FakeAdAdapter::Install();
    ads->ready = false;
    GameManager* g = LoadMain();
    g->SetCount(PrefsType::level, 6);
    g->SetCount(PrefsType::score, 3000);
    const std::vector<RecordData> runs{{5, 500, 1}, {3, 200, 2}};
    SaveRuns(runs);

    ASSERT_TRUE(ClickResume(1));
    EXPECT_EQ(ads->rewardShows, 0);
    // Shows that the click got as far as asking for a video, and did not simply miss the button.
    EXPECT_EQ(PuzzleADManager::Instance()->failedShowCount, 1);
    EXPECT_EQ(Saved(), runs);
    EXPECT_FALSE(g->isPlaying);
    EXPECT_EQ(g->level(), 6);
    EXPECT_EQ(g->score(), 3000);
}

// The video closes later: the run resumed is the one clicked, even if the
// list was shown again meanwhile.
TEST_F(RecordOptionTest, TheRunResumedIsTheOneClickedWhenTheVideoCloses) {
    auto ads = testsupport::FakeAdAdapter::Install();
    ads->closeAtOnce = false;
    GameManager* g = LoadMain();
    SaveRuns({{5, 500, 1}, {3, 200, 2}});
    ASSERT_TRUE(ClickResume(1));
    EXPECT_FALSE(g->isPlaying) << "nothing before the video closes";
    // The clicked run moves from row 1 to row 2 while its video is open. A resume by row number
    // would pick level 5 instead of level 3.
    SaveRuns({{9, 900, 1}, {5, 500, 2}, {3, 200, 3}});
    UIManager::Instance()->ShowWindow(WindowType::RecordsWindow, nullptr);
    Frames(2);

    ads->CloseLast();
    EXPECT_EQ(g->level(), 3);
    EXPECT_EQ(g->score(), 200);
    EXPECT_EQ(Saved(), (std::vector<RecordData>{{9, 900, 1}, {5, 500, 2}}));
}

TEST_F(RecordOptionTest, ASecondTapWhileTheListClosesAsksForNoSecondVideo) {
    auto ads = testsupport::FakeAdAdapter::Install();
    ads->closeAtOnce = false;
    GameManager* g = LoadMain();
    SaveRuns({{5, 500, 1}, {3, 200, 2}});
    ASSERT_TRUE(ClickResume(1));
    auto* w = dynamic_cast<RecordsWindow*>(UIManager::Instance()->GetWindow(WindowType::RecordsWindow));
    ASSERT_TRUE(w);
    // The result is ignored: whether or not the click lands, the count of videos must stay at 1.
    TestInput::Click(w->items[1]->ad->gameObject());  // the window is still shrinking
    EXPECT_EQ(ads->rewardShows, 1);
    ads->CloseLast();
    EXPECT_EQ(g->level(), 3);
    EXPECT_EQ(Saved(), (std::vector<RecordData>{{5, 500, 1}}));
}

}  // namespace

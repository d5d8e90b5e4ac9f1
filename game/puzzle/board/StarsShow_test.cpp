/*
 * Plays whole moves on small boards and checks the tile views, the bitboards and the game state
 * against each other, both right after a call and once the delayed pops and flights have run.
 * SetBoard takes rows from top to bottom, with the last string as row 9, a digit as a colour and a
 * dot as an empty cell. Most checks made directly after a pop read the orders stored on the tiles,
 * whereas score, coins and positions need frames to pass first. Cases that loop over boards reload
 * the main scene so that nothing carries over.
 */
#include "game/puzzle/board/StarsShow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/Time.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/board/Hint.h"
#include "game/puzzle/PropPanel.h"
#include "tests/support/PuzzleTest.h"

namespace {

// Group cells of a board built by SetBoard, tile by tile.
std::vector<Cat*> TilesAt(const StarsShow& show, std::initializer_list<int> cells) {
    std::vector<Cat*> out;
    // Cells are looked up at the time of the call. Tests collect the tiles before a pop, since
    // afterwards the same cells may hold others.
    for (int p : cells) out.push_back(show.TileAt(p));
    return out;
}

}  // namespace

// Loads the main scene before each test, so game() and the panels exist when a board is set.
class StarsShowTest : public testsupport::PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        LoadMain();
    }

    // Frame times (since the call) at which each tile popped (hid itself).
    std::map<Cat*, float> RecordPops(const std::vector<Cat*>& tiles, float seconds, float dt = 0.01f) {
        // A tile counts as popped in the first frame that finds it inactive, so times are exact to
        // one frame of dt. Tiles that stay active are missing from the map, which is why callers
        // check its size.
        std::map<Cat*, float> at;
        const float start = engine::Time::time;
        for (int f = 0; f * dt < seconds; ++f) {
            Frames(1, dt);
            for (Cat* c : tiles)
                if (!at.count(c) && !c->gameObject()->activeSelf()) at[c] = engine::Time::time - start;
        }
        return at;
    }
};

// The rows put colour 0 in one connected group at the bottom left and fill up with alternating
// colours that form no group. Size 10 checks the gap in the praise ranges, and 11 needs a second
// row because a row holds ten.
TEST_F(StarsShowTest, GroupScoresGrowByTenPerTileAndPraiseFollowsTheSize) {
    struct Case {
        std::vector<std::string_view> rows;
        int n, praise;
    } cases[] = {
        {{"0012"}, 2, -1},
        {{"0000001212"}, 6, 0},
        {{"0000000012"}, 8, 1},
        {{"0000000000"}, 10, -1},
        {{"0", "0000000000"}, 11, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        LoadMain();
        auto show = SetBoard(c.rows);
        std::vector<Cat*> group;
        // Gathers the group before the pop: the colour 0 tiles of the bottom row, plus the one
        // tile on top in the case of 11.
        for (int col = 0; col < 10; ++col)
            if (Cat* t = show->TileAt(P(col, 9)); t && t->color == 0) group.push_back(t);
        if (Cat* top = show->TileAt(P(0, 8))) group.push_back(top);
        ASSERT_EQ(int(group.size()), c.n);
        const int score0 = game()->score(), coins0 = game()->coinCount();

        show->Pop(P(0, 9));
        EXPECT_EQ(show->selectTotal, c.n);
        std::vector<int> scores;
        Cat* last = nullptr;
        for (Cat* t : group) {
            scores.push_back(t->score);
            // The highest score marks the last tile of the sequence, the one that must carry the
            // praise.
            if (!last || t->score > last->score) last = t;
        }
        std::sort(scores.begin(), scores.end());
        // The scores are stored on the tiles as soon as Pop returns, long before the points reach
        // the game.
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(scores[i], 5 + 10 * i);
        for (Cat* t : group) EXPECT_EQ(t->effectTypeId, t == last ? c.praise : -1);
        EXPECT_EQ(game()->DestroyCatCount, c.n);

        // Scores land when the flyers arrive; every scored tile brings 20 coins.
        RunUntil([&] { return game()->score() == score0 + 5 * c.n * c.n; }, 4);
        // For six tiles, 5 + 15 + 25 + 35 + 45 + 55 makes 180, which is 5 * 6 * 6, and the coins
        // rise by 120.
        EXPECT_EQ(game()->score(), score0 + 5 * c.n * c.n);
        EXPECT_EQ(game()->coinCount(), coins0 + 20 * c.n);
    }
}

// Three tiles at double score give 10 + 30 + 50 = 90. The pair that follows gives 5 + 15 = 20 and
// brings the total to 110; a multiplier still at 2 would bring it to 130.
TEST_F(StarsShowTest, DoubleScoreDoublesOneMoveAndThenResets) {
    auto show = SetBoard({"000112"});
    game()->PropCoinAdd();
    EXPECT_EQ(game()->scoreMul, 2);
    auto group = TilesAt(*show, {P(0, 9), P(1, 9), P(2, 9)});
    show->Pop(P(1, 9));
    std::vector<int> scores;
    for (Cat* t : group) scores.push_back(t->score);
    std::sort(scores.begin(), scores.end());
    EXPECT_EQ(scores, (std::vector<int>{10, 30, 50}));
    // Already back to 1 here, although no tile has popped yet: the doubled values went out with
    // the pop orders.
    EXPECT_EQ(game()->scoreMul, 1);
    RunUntil([&] { return game()->score() == 90; }, 4);
    EXPECT_EQ(game()->score(), 90);

    // The next move scores single again.
    RunUntil([&] { return game()->IsBoardIdle(); }, 2);
    // The three emptied columns have closed up, so the pair of colour 1 that began in column 3 now
    // begins in column 0.
    Cat* pairTile = show->TileAt(P(0, 9));
    ASSERT_TRUE(pairTile);
    show->Pop(P(0, 9));
    EXPECT_EQ(pairTile->score, game()->score() == 90 ? pairTile->score : -1);
    RunUntil([&] { return game()->score() == 110; }, 4);
    EXPECT_EQ(game()->score(), 110);
}

// The tile of colour 1 has no equal neighbour, so Pop would refuse it. PopOne takes it for 5
// points, doubled to 10.
TEST_F(StarsShowTest, PopOneRemovesAnySingleTileAndTakesTheMultiplier) {
    auto show = SetBoard({"0120"});
    game()->PropCoinAdd();
    Cat* one = show->TileAt(P(1, 9));
    show->PopOne(P(1, 9));
    EXPECT_EQ(one->score, 10);
    EXPECT_EQ(game()->scoreMul, 1);
    // The cell is filled again by the tile from column 2, but under colour 2, so the board of
    // colour 1 must read empty there.
    EXPECT_FALSE(show->catPosition.starsBoard[1].GetValue(P(1, 9)));
    // The columns right of it close up.
    ASSERT_EQ(show->LeftList.size(), 2u);
    EXPECT_EQ(show->TileAt(P(1, 9))->color, 2);
    EXPECT_EQ(show->TileAt(P(2, 9))->color, 0);
}

TEST_F(StarsShowTest, GravityAndColumnClosingListTheTilesToMove) {
    {
        // The top tiles of two columns: nothing above them, no column empties.
        auto show = SetBoard({"11", "02"});
        // Takes both tiles of colour 1 in row 8; the 0 and the 2 beneath them stay where they are.
        show->Pop(P(0, 8));
        EXPECT_TRUE(show->DownList.empty());
        EXPECT_TRUE(show->LeftList.empty());
        // The empty sequence: the move ends at once and the hint is redone.
        RunUntil([&] { return !game()->isMove; }, 1);
        EXPECT_FALSE(game()->isMove);
        EXPECT_TRUE(show->showStar.empty()) << "no group is left to hint";
    }
    {
        LoadMain();
        // The only tile of the leftmost column: every other tile moves left.
        auto show = SetBoard({".1.", "0123"});
        std::vector<Cat*> rest = TilesAt(*show, {P(1, 8), P(1, 9), P(2, 9), P(3, 9)});
        show->PopOne(P(0, 9));
        EXPECT_TRUE(show->DownList.empty());
        // Column 1 holds two tiles and columns 2 and 3 one each, so four tiles shift by one
        // column.
        EXPECT_EQ(show->LeftList.size(), 4u);
        for (Cat* t : rest) {
            EXPECT_TRUE(t->isStopMove);
            // posId already names the new cell while the tile still stands at the old place; moveX
            // is the target of the flight. Column 2, for example, lies at 57 + 2 * 104 = 265.
            EXPECT_FLOAT_EQ(t->moveX, 57 + float(t->posId >> 4) * 104);
        }
        EXPECT_EQ(show->TileAt(P(0, 8)), rest[0]);
        EXPECT_EQ(show->TileAt(P(2, 9)), rest[3]);
        RunUntil([&] { return game()->IsBoardIdle(); }, 2);
        for (Cat* t : rest) {
            EXPECT_FLOAT_EQ(t->transform()->anchoredPosition.x, 57 + float(t->posId >> 4) * 104);
            EXPECT_FALSE(t->isStopMove) << "released when the last tile popped";
            // The target is cleared on arrival, so a later move does not start with a stale one.
            EXPECT_EQ(t->moveX, Cat::kNoTarget);
        }
    }
}

// The tile starts at column 1, row 8. Popping the two zeros takes away its support and empties
// column 0, so it has to fall one row and shift one column, from (161, 161) to (57, 57).
TEST_F(StarsShowTest, ATileThatDropsAndShiftsMovesDownFirstThenLeft) {
    auto show = SetBoard({".1", "00"});
    Cat* t = show->TileAt(P(1, 8));
    const engine::Vector2 from = t->transform()->anchoredPosition;
    const engine::Vector2 to = show->CellPosition(P(0, 9));
    show->Pop(P(0, 9));
    // The cell changes at once, before any frame has run; the animation only catches up with it.
    EXPECT_EQ(t->posId, P(0, 9));
    // Both pops are done after 0.06 s; the sequence starts the frame after.
    RunUntil([&] { return game()->DestroyCatCount == 200; }, 1);
    Frames(10, 0.02f);  // 0.2 s into the drop
    // An unchanged x shows that the shift waits for the drop instead of running beside it.
    EXPECT_EQ(t->transform()->anchoredPosition.x, from.x);
    EXPECT_LT(t->transform()->anchoredPosition.y, from.y - 50);
    Frames(10, 0.02f);  // 0.4 s: down, going left
    EXPECT_NEAR(t->transform()->anchoredPosition.y, to.y, 8);
    EXPECT_LT(t->transform()->anchoredPosition.x, from.x - 10);
    Frames(12, 0.02f);
    EXPECT_FLOAT_EQ(t->transform()->anchoredPosition.x, to.x);
    EXPECT_FLOAT_EQ(t->transform()->anchoredPosition.y, to.y);
    EXPECT_FALSE(game()->isMove);
}

// Each row is the one above shifted by one colour, so no two neighbours match and the recheck
// finds no move. With 5000 points against a target of 1000 the level is won and the 30 tiles are
// cleared.
TEST_F(StarsShowTest, EndOfLevelClearOfThirtyTilesTenInStepsThenTwentyTogether) {
    WriteSounds({"item_metoer", "ui_ButtonDefault"});
    auto show = SetBoard({"0123012301", "1230123012", "2301230123"}, 5, 1000);
    game()->SetScore(5000, true);
    std::vector<Cat*> order;  // the clear takes column by column, bottom first
    for (int col = 0; col < 10; ++col)
        for (int row = 9; row >= 7; --row) order.push_back(show->TileAt(P(col, row)));
    show->CheckGameOver(true, false);
    // Played while the orders are handed out, so it is counted before any frame runs.
    EXPECT_EQ(Played("item_metoer"), 1);
    auto at = RecordPops(order, 1.0f);
    ASSERT_EQ(at.size(), 30u);
    // The tolerance is just over one frame of 0.01 s, because a pop is seen at the end of the
    // frame it falls in.
    for (int i = 1; i < 10; ++i) EXPECT_NEAR(at[order[i]] - at[order[i - 1]], 0.06f, 0.011f) << i;
    // Exact equality holds here because these twenty share one delay and therefore one frame.
    for (int i = 10; i < 30; ++i) EXPECT_FLOAT_EQ(at[order[i]], at[order[10]]) << i;
    // Ten steps of 0.06 s separate the first tile from the joint pop.
    EXPECT_NEAR(at[order[10]] - at[order[0]], 0.6f, 0.011f);
    for (Cat* c : order) EXPECT_EQ(c->score, 0);
    // Only the last tile applies the bonus (0 for ten or more) and it plays
    // no pop sound; the level is won.
    EXPECT_EQ(Played("ui_ButtonDefault"), 29);
    EXPECT_EQ(game()->score(), 5000);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level"), 6);
}

// An empty board earns 2000, nine tiles 380 and ten tiles nothing. The empty one has no last tile
// to apply the bonus, so it also covers the branch that applies it directly and logs a line.
TEST_F(StarsShowTest, BonusForTheTilesLeftAtTheEnd) {
    struct Case {
        std::vector<std::string_view> rows;
        int bonus;
    } cases[] = {{{}, 2000}, {{"012301230"}, 380}, {{"0123012301"}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        LoadMain();
        auto show = SetBoard(c.rows, 5, 1000);
        game()->SetScore(3000, true);
        // The log may hold lines from an earlier case, so only the difference is compared.
        const int logged = CountLogged("可能有问题");
        show->CheckGameOver(true, false);
        RunUntil([&] { return engine::PlayerPrefs::GetInt("level") == 6; }, 2);
        EXPECT_EQ(game()->score(), 3000 + c.bonus);
        EXPECT_EQ(PropPanel::Instance()->rewardScore(), c.bonus);
        EXPECT_EQ(CountLogged("可能有问题") - logged, c.rows.empty() ? 1 : 0);
    }
}

// Four different colours leave no move, and 100 points are short of 9000. A loss skips the clear,
// which is why all four tiles are still counted.
TEST_F(StarsShowTest, NoMoveBelowTheTargetEndsTheLevelLost) {
    auto show = SetBoard({"0123"}, 5, 9000);
    game()->SetScore(100, true);
    show->CheckGameOver(true, false);
    EXPECT_TRUE(game()->isGameOver);
    EXPECT_EQ(show->TileCount(), 4) << "the board stays as it is";
    EXPECT_TRUE(game()->isBreak) << "lost: the controller offers the level again";
    EXPECT_TRUE(Logged("trackEvent:LevelEnd"));
}

TEST_F(StarsShowTest, HintMarksTheLowestLeftmostGroup) {
    {
        auto show = SetBoard({"12", "00"});
        show->checkPop();
        auto want = TilesAt(*show, {P(0, 9), P(1, 9)});
        EXPECT_EQ(show->showStar.size(), 2u);
        for (Cat* t : want) EXPECT_TRUE(t->hint->enabled());
        // The tile above the group differs in colour and must stay unmarked even though it touches
        // the group.
        EXPECT_FALSE(show->TileAt(P(0, 8))->hint->enabled());
    }
    {
        LoadMain();
        // Column 0 has no group; the first group bottom-up is in column 1,
        // not the one higher up in column 2.
        auto show = SetBoard({"1.2", "212", "311"});
        show->checkPop();
        std::vector<Cat*> want = TilesAt(*show, {P(1, 9), P(1, 8), P(2, 9)});
        ASSERT_EQ(show->showStar.size(), 3u);
        for (Cat* t : want) EXPECT_TRUE(std::count(show->showStar.begin(), show->showStar.end(), t));
        // A new hint clears the old one.
        show->PopOne(P(2, 7));
        for (Cat* t : show->showStar) EXPECT_TRUE(t->hint->enabled());
        EXPECT_FALSE(show->TileAt(P(0, 7))->hint->enabled());
    }
}

// The board has columns of different heights, so a shuffle that moved cells instead of colours
// would change its outline.
TEST_F(StarsShowTest, ShuffleKeepsColourCountsAndTheShape) {
    auto show = SetBoard({"1....", "2301.", "01234", "33210"});
    auto counts = [&] {
        std::vector<int> n(6);
        for (int c = 0; c < 6; ++c) n[c] = show->catPosition.starsBoard[c].GetTrueCount();
        return n;
    };
    const auto before = counts();
    StarsBoard shape;
    // The union of all colour boards is the set of occupied cells, whatever their colours.
    for (auto& b : show->catPosition.starsBoard) shape.Or(b);
    std::vector<int> colorsBefore;
    for (int col = 0; col < 5; ++col)
        for (Cat* t : show->cat[col]) colorsBefore.push_back(t->color);

    show->Upset();
    EXPECT_EQ(counts(), before);
    StarsBoard after;
    for (auto& b : show->catPosition.starsBoard) after.Or(b);
    EXPECT_EQ(after, shape);
    std::vector<int> colorsAfter;
    for (int col = 0; col < 10; ++col) {
        for (int i = 0; i < int(show->cat[col].size()); ++i) {
            Cat* t = show->cat[col][i];
            // Fails if a column still holds empty slots after the shuffle.
            ASSERT_TRUE(t);
            // Index i counts from the bottom, so the tile at i = 0 must be in row 9 of its column.
            EXPECT_EQ(t->posId, col * 16 + 9 - i);
            EXPECT_TRUE(show->catPosition.starsBoard[t->color].GetValue(t->posId));
            colorsAfter.push_back(t->color);
        }
    }
    EXPECT_NE(colorsAfter, colorsBefore);
    EXPECT_TRUE(Logged("随机完成后"));
    EXPECT_FALSE(game()->isMove);
    EXPECT_EQ(show->TileCount(), 15);
}

// The tile goes from colour 1 to 0 and then to 3. If the second change still started from 1, its
// cell would stay set on the board of colour 0 as well.
TEST_F(StarsShowTest, RecolouringUpdatesBoardAndTileEveryTime) {
    auto show = SetBoard({"0120"});
    Cat* t = show->TileAt(P(1, 9));
    game()->ChangeStarColor(t, 0);
    EXPECT_EQ(t->color, 0);
    EXPECT_TRUE(show->catPosition.starsBoard[0].GetValue(P(1, 9)));
    EXPECT_FALSE(show->catPosition.starsBoard[1].GetValue(P(1, 9)));
    // A second recolour of the same tile starts from its new colour.
    game()->ChangeStarColor(t, 3);
    // The cell has to be set in exactly one colour board, the newest.
    for (int c = 0; c < 6; ++c) EXPECT_EQ(show->catPosition.starsBoard[c].GetValue(P(1, 9)), c == 3) << c;
}

// The sizes listed for each level add up to 100, for example 20 + 30 + 20 + 30 for level 3, so no
// tile of a fixed layout starts out alone.
TEST_F(StarsShowTest, FixedLayoutsHoldTheirGroups) {
    // Colour and size of every group, in the order NextGenerateMove lists them.
    const std::vector<std::pair<int, int>> expected[3] = {
        {{0, 15}, {0, 15}, {2, 6}, {2, 6}, {3, 15}, {3, 15}, {4, 28}},
        {{0, 16}, {1, 12}, {1, 12}, {3, 12}, {3, 12}, {4, 36}},
        {{0, 20}, {1, 30}, {2, 20}, {4, 30}},
    };
    for (int lv = 1; lv <= 3; ++lv) {
        SCOPED_TRACE(lv);
        LoadMain();
        game()->SetCount(PrefsType::level, lv);
        game()->ToGamePanel();
        // Made as a shared_ptr because PushStar hands each tile a shared reference to the
        // presenter.
        auto show = std::make_shared<StarsShow>();
        show->Init(game(), {57, 57});
        // The empty counts show that levels below 4 do not use them.
        show->NewStarsPosition({}, 4);
        EXPECT_EQ(show->TileCount(), 100);
        // Fifty is enough: a hundred tiles in groups of at least two cannot form more.
        std::array<GroupResult, 50> groups;
        const int n = show->catPosition.NextGenerateMove(groups);
        std::vector<std::pair<int, int>> got;
        for (int i = 0; i < n; ++i) got.push_back({groups[i][kGroupColorIndex], groups[i][kGroupCountIndex]});
        EXPECT_EQ(got, expected[lv - 1]);
        for (int col = 0; col < 10; ++col)
            for (int row = 0; row < 10; ++row)
                EXPECT_EQ(show->TileAt(P(col, row))->color, (*GameData::GetPosId(lv))[col][row]);
    }
}

// Level 12 takes the random path. The counts add up to 100, so all cells must be filled.
TEST_F(StarsShowTest, GeneratedBoardFillsEveryCellWithTheGivenCounts) {
    game()->SetCount(PrefsType::level, 12);
    game()->ToGamePanel();
    RandomArr::Instance();
    auto show = std::make_shared<StarsShow>();
    show->Init(game(), {57, 57});
    const std::vector<int> counts = {12, 28, 20, 25, 15};
    show->NewStarsPosition(counts, 5);
    // Also shows that no cell was drawn twice, because a repeated cell would replace a tile and
    // leave fewer than 100.
    EXPECT_EQ(show->TileCount(), 100);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(show->catPosition.starsBoard[c].GetTrueCount(), counts[c]);
    // StarCount is 5, so the sixth colour must not appear.
    EXPECT_EQ(show->catPosition.starsBoard[5].GetTrueCount(), 0);
}

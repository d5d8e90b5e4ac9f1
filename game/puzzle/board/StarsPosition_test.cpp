/*
 * Checks group lookup, removal, column closing and move listing on the six-colour board.
 * Hand-drawn boards pin exact results first: text goes in through Art, and boards come back out
 * through Draw so that a mismatch prints as a picture. Result arrays are mostly filled with a
 * marker beforehand, which makes writes to unused slots visible. The last test then feeds seeded
 * random boards, and games played on from them, to both the packed searches and the plain walk
 * over FillPath, and demands identical arrays from the two.
 */
#include "game/puzzle/board/StarsPosition.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int P(int col, int row) { return col * 16 + row; }
constexpr int kSentinel = -7;

// Colour boards from rows of text aligned to the bottom row: '0'..'5' a
// tile of that colour, '.' an empty cell.
StarsPosition::Boards Art(std::initializer_list<std::string_view> rows) {
    StarsPosition::Boards b{};
    int row = 10 - int(rows.size());
    for (std::string_view line : rows) {
        for (int col = 0; col < int(line.size()); ++col) {
            if (line[col] != '.') b[line[col] - '0'].SetTrue(P(col, row));
        }
        ++row;
    }
    return b;
}

// The board back as text, all ten rows, for readable failures.
std::string Draw(const StarsPosition::Boards& b) {
    std::string s;
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 10; ++col) {
            char ch = '.';
            // Counting down makes the lowest colour the one drawn where several boards have the
            // cell set. Padding rows are not drawn at all.
            for (int c = 5; c >= 0; --c) {
                if (b[c].GetValue(P(col, row))) ch = char('0' + c);
            }
            s += ch;
        }
        s += '\n';
    }
    return s;
}

std::vector<int> Cells(const GroupResult& g) {
    return std::vector<int>(g.begin(), g.begin() + g[kGroupCountIndex]);
}

GroupResult Filled() {
    GroupResult g;
    g.fill(kSentinel);
    return g;
}

}  // namespace

TEST(StarsPositionTest, GetBlackByPointFindsTheGroupWithColourAndCount) {
    const StarsPosition pos(Art({"3.....",
                                 "33.4..",
                                 "2314.5",
                                 "221155"}));
    // Several taps are not the first cell of their group, as the result must not depend on where
    // the group is hit. In the last case P(5, 8) precedes P(4, 9): row 8 comes before row 9
    // although its column is larger.
    struct Case {
        int p;
        int color;
        std::vector<int> cells;
    } cases[] = {
        {P(1, 8), 3, {P(0, 6), P(0, 7), P(1, 7), P(1, 8)}},
        {P(2, 9), 1, {P(2, 8), P(2, 9), P(3, 9)}},
        {P(0, 9), 2, {P(0, 8), P(0, 9), P(1, 9)}},
        {P(3, 7), 4, {P(3, 7), P(3, 8)}},
        {P(5, 9), 5, {P(5, 8), P(4, 9), P(5, 9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        GroupResult out = Filled();
        EXPECT_EQ(pos.GetBlackByPoint(c.p, out), int(c.cells.size()));
        EXPECT_EQ(out[kGroupColorIndex], c.color);
        EXPECT_EQ(out[kGroupCountIndex], int(c.cells.size()));
        EXPECT_EQ(Cells(out), c.cells);
    }
}

TEST(StarsPositionTest, GetBlackByPointLoneTileAndNonCells) {
    // The two 0 tiles touch at a corner, which does not join them, so the lookup returns a group
    // of one.
    const StarsPosition pos(Art({"01",
                                 "10"}));
    GroupResult out = Filled();
    EXPECT_EQ(pos.GetBlackByPoint(P(1, 9), out), 1);
    EXPECT_EQ(out[0], P(1, 9));
    EXPECT_EQ(out[kGroupColorIndex], 0);

    // Empty cells and positions off the board leave the array as it was.
    for (int p : {P(2, 9), P(0, 0), -1, P(0, 10), P(9, 15), 160, 1000}) {
        GroupResult untouched = Filled();
        EXPECT_EQ(pos.GetBlackByPoint(p, untouched), 0) << p;
        EXPECT_EQ(untouched, Filled()) << p;
    }
}

TEST(StarsPositionTest, DoPopRemovesTheGroupAndDropsEveryColour) {
    // In the first case the group takes two cells of column 0 and one of column 1, so 1 and 2 fall
    // two rows while 3 falls one, each on its own board. A column emptied by the pop stays where
    // it is; closing it is left to DoMoveToLeft.
    struct Case {
        const char* name;
        StarsPosition::Boards before;
        int tap;
        StarsPosition::Boards after;
    } cases[] = {
        {"group at the bottom of two columns",
         Art({"1..",
              "2..",
              "03.",
              "004"}),
         P(0, 9),
         Art({"1..",
              "234"})},
        {"vertical group in the middle of a column",
         Art({"1",
              "0",
              "0",
              "2",
              "3"}),
         P(0, 7),
         Art({"1",
              "2",
              "3"})},
        {"whole column",
         Art({"05",
              "05",
              "05"}),
         P(1, 8),
         Art({"0.",
              "0.",
              "0."})},
        {"full ten-row column and its neighbour",
         Art({"01", "01", "01", "01", "01", "01", "01", "01", "01", "00"}), P(0, 0),
         Art({".1", ".1", ".1", ".1", ".1", ".1", ".1", ".1", ".1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StarsPosition pos(c.before);
        GroupResult group = Filled();
        ASSERT_GT(pos.GetBlackByPoint(c.tap, group), 1);
        // The lookup's order suits this call: popping row 8 before row 9 moves just the cells
        // above row 8, so the later position still names the right tile.
        pos.DoPop(group);
        EXPECT_EQ(Draw(pos.starsBoard), Draw(c.after));
    }
}

TEST(StarsPositionTest, DoPopOneRemovesAnySingleTile) {
    struct Case {
        const char* name;
        StarsPosition::Boards before;
        int p;
        StarsPosition::Boards after;
    } cases[] = {
        {"top tile of a column moves nothing",
         Art({"1.", "2.", "33"}), P(0, 7), Art({"2.", "33"})},
        {"bottom of a full column drops the nine above",
         Art({"0", "1", "2", "3", "4", "5", "0", "1", "2", "3"}), P(0, 9),
         Art({"0", "1", "2", "3", "4", "5", "0", "1", "2"})},
        {"top row of a full column",
         Art({"0", "1", "2", "3", "4", "5", "0", "1", "2", "3"}), P(0, 0),
         Art({"1", "2", "3", "4", "5", "0", "1", "2", "3"})},
        {"a lone tile", Art({"012"}), P(1, 9), Art({"0.2"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StarsPosition pos(c.before);
        pos.DoPopOne(c.p);
        EXPECT_EQ(Draw(pos.starsBoard), Draw(c.after));
    }
}

TEST(StarsPositionTest, DoMoveToLeftClosesEmptyColumnsAndMapsThem) {
    using Map = std::array<int, 11>;
    // The map lists the old column for each new one. With column 2 empty, old column 3 becomes new
    // column 2, so the entries are 0, 1, 3, and the last one, 3, is the number in use. That number
    // is needed because 0 is both a valid old column and the filler.
    struct Case {
        const char* name;
        StarsPosition::Boards before;
        Map map;
        StarsPosition::Boards after;
    } cases[] = {
        {"columns 0, 1 and 3",
         Art({"...5",
              "0..1",
              "12.3"}),
         {0, 1, 3, 0, 0, 0, 0, 0, 0, 0, 3},
         Art({"..5",
              "0.1",
              "123"})},
        {"only the last column", Art({".........4"}), {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, Art({"4"})},
        {"nothing to close", Art({"0123450123"}), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, Art({"0123450123"})},
        {"empty board", Art({}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Art({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StarsPosition pos(c.before);
        EXPECT_EQ(pos.DoMoveToLeft(), c.map);
        EXPECT_EQ(Draw(pos.starsBoard), Draw(c.after));
    }

    // The whole column word moves on every colour board, nothing is rebuilt.
    StarsPosition::Boards raw{};
    // 0x301 and 0x0F0 together leave rows 1..3 empty under a tile in row 0. Closing columns must
    // carry that gap along unchanged, as it applies no gravity.
    raw[2].SetColumn(3, 0x301);
    raw[5].SetColumn(3, 0x0F0);
    StarsPosition pos(raw);
    pos.DoMoveToLeft();
    EXPECT_EQ(pos.starsBoard[2].GetColumn(0), 0x301);
    EXPECT_EQ(pos.starsBoard[5].GetColumn(0), 0x0F0);
    EXPECT_TRUE(pos.starsBoard[2].IsEmptyColumn(3));
}

TEST(StarsPositionTest, NextGenerateMoveListsGroupsByColourThenScanOrder) {
    // The colour 1 pair in the top left corner is met first by a scan, yet the colour 0 pair is
    // listed first, since colour outranks position. The single tiles in the bottom row take no
    // slot.
    const StarsPosition pos(Art({"1.0.",
                                 "1.03",
                                 "2233",
                                 "0102"}));
    std::vector<GroupResult> groups(50, Filled());
    ASSERT_EQ(pos.NextGenerateMove(groups), 4);
    struct Expected {
        int color;
        std::vector<int> cells;
    } expected[] = {
        {0, {P(2, 6), P(2, 7)}},
        {1, {P(0, 6), P(0, 7)}},
        {2, {P(0, 8), P(1, 8)}},
        {3, {P(3, 7), P(2, 8), P(3, 8)}},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(groups[i][kGroupColorIndex], expected[i].color) << i;
        EXPECT_EQ(Cells(groups[i]), expected[i].cells) << i;
    }
    EXPECT_EQ(groups[4], Filled());
}

TEST(StarsPositionTest, NextGenerateMoveBoundaries) {
    std::vector<GroupResult> groups(50, Filled());

    const StarsPosition checker(Art({"0101010101", "1010101010", "0101010101", "1010101010", "0101010101",
                                     "1010101010", "0101010101", "1010101010", "0101010101", "1010101010"}));
    EXPECT_EQ(checker.NextGenerateMove(groups), 0);
    EXPECT_EQ(StarsPosition().NextGenerateMove(groups), 0);

    // Vertical dominoes of alternating colour: the most groups a board holds.
    StarsPosition::Boards dominoes{};
    for (int col = 0; col < 10; ++col) {
        // Two rows share a colour and each step sideways or down to the next pair switches it, so
        // no two dominoes merge: 100 cells / 2 = 50 groups, 25 per colour. Colour 1 therefore
        // begins at index 25, with the pair at the top of column 1.
        for (int row = 0; row < 10; ++row) dominoes[(col + row / 2) % 2].SetTrue(P(col, row));
    }
    ASSERT_EQ(StarsPosition(dominoes).NextGenerateMove(groups), 50);
    EXPECT_EQ(Cells(groups[0]), (std::vector<int>{P(0, 0), P(0, 1)}));
    EXPECT_EQ(groups[24][kGroupColorIndex], 0);
    EXPECT_EQ(Cells(groups[25]), (std::vector<int>{P(1, 0), P(1, 1)}));
    EXPECT_EQ(Cells(groups[49]), (std::vector<int>{P(9, 8), P(9, 9)}));

    // One colour everywhere: one group of 100, row by row.
    StarsPosition::Boards single{};
    for (int col = 0; col < 10; ++col) single[4].SetColumn(col, 0x3FF);
    ASSERT_EQ(StarsPosition(single).NextGenerateMove(groups), 1);
    EXPECT_EQ(groups[0][kGroupCountIndex], 100);
    EXPECT_EQ(groups[0][kGroupColorIndex], 4);
    EXPECT_EQ(groups[0][10], P(0, 1));

    // No room: stops writing at the end of the span.
    std::vector<GroupResult> one(2, Filled());
    // The second element lies just outside the span and serves as a guard.
    EXPECT_EQ(StarsPosition(dominoes).NextGenerateMove(std::span<GroupResult>(one.data(), 1)), 1);
    EXPECT_EQ(one[1], Filled());
    EXPECT_EQ(StarsPosition(dominoes).NextGenerateMove({}), 0);
}

namespace {

// Seeded boards of every kind the packed search must agree on: full boards
// of one to six colours, sparse boards with holes and gaps, padding bits,
// and boards mid-game after removals with and without closing columns.
class BoardSource {
public:
    explicit BoardSource(uint32_t seed) : rng_(seed) {}

    StarsPosition::Boards Full(int colors) {
        StarsPosition::Boards b{};
        for (int p = 0; p < 160; ++p) {
            // The numbering runs over 16 rows per column; rows 10..15 are skipped before a colour
            // is drawn, so every playable cell gets one tile and the padding stays clear.
            if ((p & 15) < 10) b[Below(colors)].SetTrue(p);
        }
        return b;
    }

    StarsPosition::Boards Sparse() {
        StarsPosition::Boards b{};
        const int fill = Below(100);
        const int colors = 1 + Below(6);
        const uint32_t emptyCols = rng_() & 0x3FF;
        for (int p = 0; p < 160; ++p) {
            // The conditions run left to right and the random draw comes last, so cells skipped
            // earlier use up no numbers; reordering them would change the boards a seed gives.
            if ((p & 15) >= 10 || ((emptyCols >> (p >> 4)) & 1) || Below(100) >= fill) continue;
            b[Below(colors)].SetTrue(p);
        }
        if (Below(4) == 0) {
            // Padding rows set in some column: occupied for the column skip, never cells.
            const int col = Below(10);
            StarsBoard& board = b[Below(6)];
            // Rows 0..9 are kept and random bits from 10 up are added. A column without tiles then
            // counts as occupied once one of them is set, so tiles on either side of it no longer
            // join, and both searches must see that alike.
            board.SetColumn(col, board.GetColumn(col) | int(rng_() & 0xFFFFFC00u));
        }
        return b;
    }

    // Gives 0..n-1; n must be positive, since a modulo by zero is undefined.
    int Below(int n) { return int(rng_() % uint32_t(n)); }

private:
    std::mt19937 rng_;
};

void ExpectSameSearches(const StarsPosition& pos, const char* what) {
    // Covers every cell, the padding rows between columns and one position past each end.
    for (int p = -1; p <= 160; ++p) {
        GroupResult fast = Filled(), plain = Filled();
        const int nf = pos.GetBlackByPoint(p, fast);
        const int np = detail::GetBlackByPointPlain(pos.starsBoard, p, plain);
        ASSERT_EQ(nf, np) << what << " p=" << p << "\n" << Draw(pos.starsBoard);
        ASSERT_EQ(fast, plain) << what << " p=" << p << "\n" << Draw(pos.starsBoard);
    }
    std::vector<GroupResult> fast(50, Filled()), plain(50, Filled());
    const int nf = pos.NextGenerateMove(fast);
    const int np = detail::NextGenerateMovePlain(pos.starsBoard, plain);
    ASSERT_EQ(nf, np) << what << "\n" << Draw(pos.starsBoard);
    ASSERT_EQ(fast, plain) << what << "\n" << Draw(pos.starsBoard);
}

}  // namespace

TEST(StarsPositionTest, PackedSearchesMatchThePlainWalkOnSeededBoards) {
    BoardSource src(20240611);
    for (int i = 0; i < 1200; ++i) {
        ExpectSameSearches(StarsPosition(src.Full(1 + i % 6)), "full");
        ExpectSameSearches(StarsPosition(src.Sparse()), "sparse");
        // An ASSERT in the helper returns from the helper alone, so the test has to ask for the
        // failure and stop itself.
        if (HasFatalFailure()) return;
    }
    // Games played out by random moves; sometimes the columns stay open.
    for (int game = 0; game < 300; ++game) {
        StarsPosition pos(src.Full(3 + game % 4));
        std::vector<GroupResult> moves(50);
        for (int step = 0; step < 60; ++step) {
            // Listed anew each step because the last removal moved tiles and made the old
            // positions stale.
            const int n = pos.NextGenerateMove(moves);
            if (n == 0) break;
            if (src.Below(5) == 0) {
                pos.DoPopOne(moves[src.Below(n)][0]);
            } else {
                pos.DoPop(moves[src.Below(n)]);
            }
            // About two times in three the gaps are closed; otherwise they stay, and the next
            // searches have to join groups across them.
            if (src.Below(3) != 0) pos.DoMoveToLeft();
            ExpectSameSearches(pos, "game");
            if (HasFatalFailure()) return;
        }
    }
}

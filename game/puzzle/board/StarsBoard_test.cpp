/*
 * Checks the one-colour bitboard, from single cells and text conversions up to group search. A
 * column is read and written as one int: row 0 is the top and sits in bit 0, the ten playable rows
 * fill bits 0..9, and the bits above are padding. The search tests take six such boards, one per
 * colour, plus their union, because a search needs its own colour to find tiles and the union to
 * tell which columns are empty.
 */
#include "game/puzzle/board/StarsBoard.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// Column in the high part, row in the low four bits: P(9, 9) is 153, and p >> 4 and p & 15 give 9
// and 9 back. Rows 10..15 can be written this way too, and some tests use them to address padding.
constexpr int P(int col, int row) { return col * 16 + row; }

// Colour boards from rows of text aligned to the bottom row: '0'..'5' a
// tile of that colour, '.' an empty cell.
std::array<StarsBoard, 6> Art(std::initializer_list<std::string_view> rows) {
    std::array<StarsBoard, 6> b{};
    // Three lines of text start at row 7 and end at row 9, so pictures need no blank rows on top.
    // More than ten lines would give a negative start row.
    int row = 10 - int(rows.size());
    for (std::string_view line : rows) {
        for (int col = 0; col < int(line.size()); ++col) {
            if (line[col] != '.') b[line[col] - '0'].SetTrue(P(col, row));
        }
        ++row;
    }
    return b;
}

// Occupancy over all colours, which FillPath and SumStar take as their second argument; a column
// that is zero here is one the search steps across.
StarsBoard Union(const std::array<StarsBoard, 6>& b) {
    StarsBoard full;
    for (const StarsBoard& x : b) full.Or(x);
    return full;
}

// The gravity rule on a column as a list: the cell goes, everything above
// falls one row, row 0 is empty.
int ModelPop(int word, int row) {
    std::vector<bool> cells(10);
    // Index 0 is the top row, so erasing and then inserting at the front pushes down what was
    // above. For 0x155 and row 4, bits 0 and 2 move to 1 and 3, bit 4 goes, 6 and 8 keep their
    // places: 0x14A. Bits from 10 up are dropped, so the model holds for words below 1024.
    for (int r = 0; r < 10; ++r) cells[r] = (word >> r) & 1;
    cells.erase(cells.begin() + row);
    cells.insert(cells.begin(), false);
    int out = 0;
    for (int r = 0; r < 10; ++r) out |= int(cells[r]) << r;
    return out;
}

std::string Repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST(StarsBoardTest, PopRemovesOneCellWithGravityInItsColumnOnly) {
    struct Case {
        int word;
        int p;
        int expected;
    } cases[] = {
        {0x3FF, P(0, 0), 0x3FE},   // top of a full column: only that bit goes
        {0x3FF, P(0, 9), 0x3FE},   // bottom of a full column: rows 0..8 fall, row 0 empties
        {0x001, P(4, 0), 0x000},
        {0x200, P(9, 9), 0x000},
        {0x155, P(3, 4), 0x14A},   // rows 0,2,4,6,8 -> rows 1,3 fall, 6,8 stay
        {0x00B, P(5, 2), 0x00E},   // bit clear: the other colour's tiles above still fall
        {0x000, P(7, 5), 0x000},
        {0x401, P(2, 9), 0x402},   // padding row 10 lies below the cell and stays
    };
    constexpr int kOther = 0x2AA;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        StarsBoard b;
        for (int col = 0; col < 10; ++col) b.SetColumn(col, kOther);
        b.SetColumn(c.p >> 4, c.word);
        b.Pop(c.p);
        for (int col = 0; col < 10; ++col) EXPECT_EQ(b.GetColumn(col), col == (c.p >> 4) ? c.expected : kOther);
    }
}

TEST(StarsBoardTest, PopMatchesTheColumnModelAndPushUndoesIt) {
    for (int word = 0; word < 1024; ++word) {
        for (int row = 0; row < 10; ++row) {
            StarsBoard b;
            b.SetColumn(6, word);
            b.Pop(P(6, row));
            ASSERT_EQ(b.GetColumn(6), ModelPop(word, row)) << word << " row " << row;
            // Pop left row 0 clear, so the bit Push shifts out at the top is a zero and nothing is
            // lost. Handing back the old cell value then restores the word.
            b.Push(P(6, row), (word >> row) & 1);
            ASSERT_EQ(b.GetColumn(6), word) << word << " row " << row;
        }
    }
}

TEST(StarsBoardTest, PushShiftsRowsAboveUpAndLosesRowZero) {
    // Push is the reverse shift: with 0x009 and row 3, bit 3 rises to bit 2, the old bit 0 drops
    // out and the new false value takes row 3, leaving 0x004.
    struct Case {
        int word;
        int row;
        bool val;
        int expected;
    } cases[] = {
        {0x000, 0, true, 0x001},
        {0x001, 0, false, 0x000},  // row 0 is replaced
        {0x3FF, 9, false, 0x1FF},  // rows 1..9 rise, old row 0 lost
        {0x009, 3, false, 0x004},
        {0x600, 5, true, 0x620},   // rows below stay
    };
    for (const Case& c : cases) {
        StarsBoard b;
        b.SetColumn(1, c.word);
        b.Push(P(1, c.row), c.val);
        EXPECT_EQ(b.GetColumn(1), c.expected) << c.word << " row " << c.row;
    }
}

TEST(StarsBoardTest, PositionsAddressColumnWordAndRowBit) {
    StarsBoard b;
    b.SetTrue(P(9, 9));
    b.SetTrue(P(0, 0));
    b.SetTrue(P(3, 5));
    EXPECT_EQ(b.GetColumn(9), 1 << 9);
    EXPECT_EQ(b.GetColumn(0), 1);
    EXPECT_EQ(b.GetColumn(3), 1 << 5);
    EXPECT_TRUE(b.GetValue(153));
    EXPECT_FALSE(b.GetValue(P(3, 4)));
    EXPECT_TRUE(b.IsEmptyColumn(4));
    b.SetFalse(P(3, 5));
    EXPECT_TRUE(b.IsEmptyColumn(3));
    EXPECT_EQ(b.GetColumn(9), 1 << 9);
}

TEST(StarsBoardTest, GetTrueCountCountsEverySetBit) {
    StarsBoard full10;
    for (int col = 0; col < 10; ++col) full10.SetColumn(col, 0x3FF);
    StarsBoard all;
    all.SetAll(true);
    StarsBoard signBit;
    // INT_MIN is bit 31 alone, so the count must treat the word as a bit pattern and not as a
    // signed number.
    signBit.SetColumn(4, INT_MIN);
    StarsBoard cleared = all;
    cleared.SetAll(false);
    struct Case {
        const char* name;
        StarsBoard board;
        int expected;
    } cases[] = {
        {"empty", StarsBoard{}, 0}, {"full 10x10", full10, 100}, {"SetAll(true)", all, 320},
        {"sign bit", signBit, 1},   {"SetAll(false)", cleared, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.board.GetTrueCount(), c.expected) << c.name;
    for (int col = 0; col < 10; ++col) EXPECT_EQ(all.GetColumn(col), -1);
}

TEST(StarsBoardTest, OrMergesWordsIntoThisBoard) {
    StarsBoard a, b;
    a.SetColumn(0, 0x0F0);
    a.SetColumn(9, 1);
    b.SetColumn(0, 0x00F);
    b.SetColumn(5, 0x200);
    StarsBoard& r = a.Or(b);
    EXPECT_EQ(&r, &a);
    EXPECT_EQ(a.GetColumn(0), 0x0FF);
    EXPECT_EQ(a.GetColumn(5), 0x200);
    EXPECT_EQ(a.GetColumn(9), 1);
    EXPECT_EQ(b.GetColumn(9), 0);
}

TEST(StarsBoardTest, PointComparerOrdersByRowOnly) {
    struct Case {
        // The result is the row difference. P(9, 0) is 144 and P(0, 9) is 9, yet the first sorts
        // ahead with -9, which comparing the raw numbers would get backwards.
        int p1, p2, expected;
    } cases[] = {{P(2, 5), P(1, 3), 2}, {P(0, 2), P(9, 2), 0}, {P(9, 0), P(0, 9), -9}};
    for (const Case& c : cases) EXPECT_EQ(StarsBoard::pc.Compare(c.p1, c.p2), c.expected);
}

TEST(StarsBoardTest, ToStringWritesRowsOfTrueFalse) {
    StarsBoard b;
    b.SetTrue(P(0, 0));
    b.SetTrue(P(9, 9));
    std::string expected = "True" + Repeat("False", 9) + "\r\n";
    for (int row = 1; row < 9; ++row) expected += Repeat("False", 10) + "\r\n";
    expected += Repeat("False", 9) + "True\r\n";
    EXPECT_EQ(b.ToString(), expected);

    // Set after the grid check, because -1 would turn column 5 True in every row. toString prints
    // the column words in decimal instead: row 0 in column 0 gives 1, row 9 in column 9 gives 512.
    b.SetColumn(5, -1);
    EXPECT_EQ(b.toString(), " 1 0 0 0 0 -1 0 0 0 512");
}

TEST(StarsBoardTest, Int2BitStringIsMostSignificantFirst) {
    struct Case {
        int value;
        std::string expected;
    } cases[] = {
        {0, std::string(32, '0')},
        {5, std::string(29, '0') + "101"},
        {-1, std::string(32, '1')},
        {INT_MIN, "1" + std::string(31, '0')},
    };
    for (const Case& c : cases) EXPECT_EQ(StarsBoard::Int2BitString(c.value), c.expected) << c.value;
}

TEST(StarsBoardTest, BitString2IntReadsLeftPaddedDigits) {
    struct Case {
        std::string s;
        int expected;
    } cases[] = {
        {"101", 5},
        {"", 0},
        {"00101", 5},
        {"2", 0},    // digits other than 1 read as 0
        {"191", 5},
        {std::string(32, '1'), -1},
        {"1" + std::string(31, '0'), INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(StarsBoard::BitString2Int(c.s), c.expected) << c.s;

    std::mt19937 rng(7);
    // Casting the 32-bit draw to int brings in negative values too, so the round trip covers the
    // sign digit; the constant seed repeats the same 200 values on each run.
    for (int i = 0; i < 200; ++i) {
        const int v = int(rng());
        EXPECT_EQ(StarsBoard::BitString2Int(StarsBoard::Int2BitString(v)), v);
    }
}

TEST(StarsBoardTest, BitString2IntRejectsLongOrNonDigitStrings) {
    // Length is judged before content: 33 zeros would fit an int by value and forty x's are no
    // digits, yet both get the length message.
    const std::string tooLong[] = {std::string(33, '0'), std::string(33, '1'), std::string(40, 'x')};
    for (const std::string& s : tooLong) {
        try {
            StarsBoard::BitString2Int(s);
            ADD_FAILURE() << "no error for " << s;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "二进制串长度超过32");
        }
    }
    // 32 characters but 33 bytes: a parse error, not a length error.
    const std::string notDigits[] = {"1a1", " 1", "-1", std::string(31, '0') + "é"};
    for (const std::string& s : notDigits) {
        try {
            StarsBoard::BitString2Int(s);
            ADD_FAILURE() << "no error for " << s;
        } catch (const std::invalid_argument& e) {
            EXPECT_STRNE(e.what(), "二进制串长度超过32") << s;
        }
    }
}

TEST(StarsBoardTest, FillPathFindsTheSortedGroupThroughOwnColourOnly) {
    struct Case {
        const char* name;
        std::array<StarsBoard, 6> boards;
        int start;
        int color;
        std::vector<int> expected;
    } cases[] = {
        {"L shape around another colour",
         Art({"01..",
              "01..",
              "000."}),
         P(0, 7), 0, {P(0, 7), P(0, 8), P(0, 9), P(1, 9), P(2, 9)}},
        {"same row sorted left to right",
         Art({"1111",
              "2222"}),
         P(3, 8), 1, {P(0, 8), P(1, 8), P(2, 8), P(3, 8)}},
        {"joined across an empty column",
         Art({"0.0"}), P(2, 9), 0, {P(0, 9), P(2, 9)}},
        {"joined across several empty columns",
         Art({"1...1....1"}), P(0, 9), 1, {P(0, 9), P(4, 9), P(9, 9)}},
        {"column of other colours blocks",
         Art({"010",
              "020"}),
         P(0, 9), 0, {P(0, 8), P(0, 9)}},
        {"nearest occupied column is the neighbour even where its cell is empty",
         Art({".1.",
              "0.0"}),
         P(0, 9), 0, {P(0, 9)}},
        {"empty columns at the edges", Art({"...00"}), P(3, 9), 0, {P(3, 9), P(4, 9)}},
        {"lone tile", Art({"012"}), P(1, 9), 1, {P(1, 9)}},
        {"empty cell", Art({"0.1"}), P(1, 9), 0, {}},
        {"other colour's cell", Art({"01"}), P(1, 9), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StarsBoard full = Union(c.boards);
        StarsBoard visited;
        GroupResult out{};
        // Starts at -1 so that the expected 0 for an empty or foreign cell proves FillPath sets
        // the count itself.
        int count = -1;
        c.boards[c.color].FillPath(visited, full, c.start, out, count);
        ASSERT_EQ(count, int(c.expected.size()));
        EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + count), c.expected);
        for (int p : c.expected) EXPECT_TRUE(visited.GetValue(p)) << p;
        // A fresh board is needed, since the first search marked the group and a second one over
        // those marks would count 0.
        StarsBoard visited2;
        EXPECT_EQ(c.boards[c.color].SumStar(visited2, full, c.start), count);
    }
}

TEST(StarsBoardTest, FillPathStopsAtVisitedCells) {
    const auto b = Art({"0", "0", "0"});
    const StarsBoard full = Union(b);
    StarsBoard visited;
    // Marking the middle tile of three cuts the column: the search from row 9 can't reach row 7,
    // which later counts as a group of one.
    visited.SetTrue(P(0, 8));
    GroupResult out{};
    int count = 0;
    b[0].FillPath(visited, full, P(0, 9), out, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(out[0], P(0, 9));
    // Searching again from a visited cell finds nothing.
    EXPECT_EQ(b[0].SumStar(visited, full, P(0, 9)), 0);
    EXPECT_EQ(b[0].SumStar(visited, full, P(0, 7)), 1);
}

TEST(StarsBoardTest, FillPathNeverCountsPaddingRows) {
    // SetAll(true) sets rows 10..31 too; the group must still fit the 100
    // result slots.
    StarsBoard all;
    all.SetAll(true);
    StarsBoard visited;
    GroupResult out{};
    // A marker no position can equal, so the two slots after the hundred cells show whether
    // FillPath wrote past them.
    out.fill(-7);
    int count = 0;
    all.FillPath(visited, all, P(4, 9), out, count);
    ASSERT_EQ(count, 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(out[i] & 15, i / 10);
        EXPECT_EQ(out[i] >> 4, i % 10);
    }
    EXPECT_EQ(out[100], -7);
    EXPECT_EQ(out[101], -7);

    StarsBoard visited2;
    // Bit 10 is set in this board, yet a start in a padding row is no cell and yields an empty
    // group.
    EXPECT_EQ(all.SumStar(visited2, all, P(4, 10)), 0);
    EXPECT_EQ(all.SumStar(visited2, all, P(9, 15)), 0);
}

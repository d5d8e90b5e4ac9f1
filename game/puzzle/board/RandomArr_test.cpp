/*
 * Checks the count splitting, the cell sequence and the shuffle under fixed seeds, so a failure
 * can be repeated. Random results are tested by what must hold for every draw, such as sums,
 * bounds and contents; exact values are expected only where no draw can change them.
 */
#include "game/puzzle/board/RandomArr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "engine/Random.h"

// The even splits of 100 start at 25, 20 and 16 with last entries 25, 20 and 20, all inside
// 12..28, so refusing moves that leave the range is enough to hold the bounds.
TEST(RandomArrTest, RandElementStaysInBoundsAndKeepsTheSum) {
    engine::Random::InitState(7);
    for (int cnt : {4, 5, 6}) {
        for (int run = 0; run < 2000; ++run) {
            std::vector<int> v = RandomArr::RandElement(100, cnt, 12, 28);
            ASSERT_EQ(int(v.size()), cnt);
            EXPECT_EQ(std::accumulate(v.begin(), v.end(), 0), 100);
            for (int x : v) {
                EXPECT_GE(x, 12);
                EXPECT_LE(x, 28);
            }
            // The last entry is never a partner, so it only grows from its start.
            const int last = 100 - (100 / cnt) * (cnt - 1);
            EXPECT_GE(v.back(), last);
        }
    }
}

TEST(RandomArrTest, RandElementStartsFromTheEvenSplit) {
    // With no room to move (min = max = the split) the start is returned.
    EXPECT_EQ(RandomArr::RandElement(100, 4, 25, 25), (std::vector<int>{25, 25, 25, 25}));
    // The last entry starts at 20, above the maximum of 16, and stays: the only possible step is
    // 0, and moves that end out of range are refused.
    EXPECT_EQ(RandomArr::RandElement(100, 6, 16, 16), (std::vector<int>{16, 16, 16, 16, 16, 20}));
}

TEST(RandomArrTest, RandElementWithFewerThanThreeEntriesEnds) {
    engine::Random::InitState(3);
    for (int run = 0; run < 200; ++run) {
        std::vector<int> two = RandomArr::RandElement(50, 2, 10, 40);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_EQ(two[0] + two[1], 50);
        // Entry 0 has no partner and is skipped; entry 1 can only take from entry 0, so it starts
        // at 25 and never falls.
        EXPECT_GE(two[1], 25) << "only the last entry can move, and only up";
    }
    EXPECT_EQ(RandomArr::RandElement(30, 1, 0, 100), std::vector<int>{30});
    EXPECT_TRUE(RandomArr::RandElement(30, 0, 0, 100).empty());
}

TEST(RandomArrTest, EachBoardAfterInstanceIsAPermutationOfTheCells) {
    engine::Random::InitState(11);
    std::set<int> cells;
    for (int col = 0; col < 10; ++col)
        for (int row = 0; row < 10; ++row) cells.insert(col * 16 + row);
    // The position is static and may be left over from other tests, so it is set to the start for
    // the check on 99 below.
    RandomArr::nextRandomId = -1;
    for (int board = 0; board < 3; ++board) {
        RandomArr::Instance();
        std::set<int> seen;
        std::vector<int> order;
        for (int i = 0; i < 100; ++i) order.push_back(RandomArr::GetNextRandomElement());
        seen.insert(order.begin(), order.end());
        EXPECT_EQ(seen, cells) << "board " << board;
        EXPECT_FALSE(std::is_sorted(order.begin(), order.end()));
        // A hundred draws from -1 end at 99; the next board's first draw wraps to 0, so each board
        // reads one whole shuffle.
        EXPECT_EQ(RandomArr::nextRandomId, 99) << "the read position wraps, never resets";
    }
}

TEST(RandomArrTest, RandomizeKeepsTheMultiset) {
    engine::Random::InitState(5);
    std::vector<int> colors = {0, 0, 0, 1, 1, 2, 3, 3, 3, 3, 4};
    std::vector<int> shuffled = colors;
    RandomArr::Randomize(shuffled, int(shuffled.size()));
    // Compares contents only, since a shuffle may by chance return the same order.
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), colors.begin()));
}

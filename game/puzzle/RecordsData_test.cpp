/*
 * Checks the order and ranks that Add gives, compared as pairs of score and rank; the level only
 * serves to tell equal scores apart.
 */
#include "game/puzzle/RecordsData.h"

#include <gtest/gtest.h>

namespace {
std::vector<std::pair<int, int>> ScoresAndRanks(const RecordsData& d) {
    std::vector<std::pair<int, int>> out;
    for (auto& r : d.list) out.push_back({r.score, r.rank});
    return out;
}
}  // namespace

TEST(RecordsDataTest, AddRanksByScoreAndEqualScoresGoAfter) {
    RecordsData d;
    // The rank goes in as 0 to show that Add assigns it.
    d.Add({5, 500, 0});
    d.Add({2, 200, 0});
    d.Add({1, 300, 0});
    EXPECT_EQ(ScoresAndRanks(d), (std::vector<std::pair<int, int>>{{500, 1}, {300, 2}, {200, 3}}));
    d.Add({4, 300, 0});
    EXPECT_EQ(ScoresAndRanks(d), (std::vector<std::pair<int, int>>{{500, 1}, {300, 2}, {300, 3}, {200, 4}}));
    EXPECT_EQ(d.list[2].level, 4) << "the newer equal run sits after the older one";
}

TEST(RecordsDataTest, AddToEmptyAndBelowEveryRunAppends) {
    RecordsData d;
    // The second 0 is not above the first, so it is appended; the 900 then pushes both down.
    d.Add({1, 0, 0});
    d.Add({1, 0, 0});
    d.Add({7, 900, 0});
    EXPECT_EQ(ScoresAndRanks(d), (std::vector<std::pair<int, int>>{{900, 1}, {0, 2}, {0, 3}}));
}

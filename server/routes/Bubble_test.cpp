// Bubble rounds on both store engines: each bubble paid once, the extra
// once all are taken, the next page a new round, all within the daily caps.
#include "server/routes/Bubble.h"

#include <gtest/gtest.h>

#include "server/tests/support/ServiceTest.h"

namespace morvelith::server {
namespace {

using nlohmann::json;

enum Reward { kBubble = 3, kBubbleAccumulate = 4 };

class BubbleTest : public testing::ServiceTest {
protected:
    json Page(int64_t id) {
        return Post("//init/template", {{"userID", id}, {"operateType", 3}, {"language", 0}})["bubblePage"];
    }
};

// A round pays each bubble once and its extra once every bubble is taken;
// the page after the extra starts the next round.
TEST_P(BubbleTest, ABubbleRoundPaysEachBubbleOnceThenItsExtra) {
    const int64_t id = Login();
    auto statuses = [&] {
        json out = json::array(), page = Page(id);
        for (const auto& b : page) out.push_back(b["status"]);
        return out;
    };
    const size_t n = rules_.bubbles.size();
    EXPECT_EQ(statuses(), json(std::vector<int>(n, 0)));
    EXPECT_EQ(Notice("//b/receive/reward", {{"userID", id}, {"id", 0}, {"operateType", kBubbleAccumulate}}),
              "TIPS:bubbles not all taken");
    EXPECT_EQ(Notice("//b/receive/reward", {{"userID", id}, {"id", 99}, {"operateType", kBubble}}),
              "TIPS:unknown bubble");
    int64_t cash = 0, gold = 0;
    for (size_t i = 0; i < n; ++i) {
        const BubbleRule& b = rules_.bubbles[i];
        json paid = Claim(id, kBubble, b.id);
        EXPECT_EQ(paid["model"], json({{"id", b.id}, {"type", b.type}, {"amount", paid["bonusNum"]}, {"status", 1}}));
        (b.type == 1 ? cash : gold) += b.amount;
        EXPECT_EQ(Claim(id, kBubble, b.id)["bonusNum"], 0) << "taken";
        EXPECT_EQ(statuses()[i], 1) << "the same round until its extra is paid";
    }
    json extra = Claim(id, kBubbleAccumulate);
    EXPECT_EQ(Minor(extra["bonusNum"]), rules_.bubbleExtra.amount);
    EXPECT_FALSE(extra.contains("model"));
    EXPECT_EQ(Claim(id, kBubbleAccumulate)["bonusNum"], 0);
    EXPECT_EQ(Record(id).cash, cash + rules_.bubbleExtra.amount);
    EXPECT_EQ(Record(id).gold, gold);
    EXPECT_EQ(statuses(), json(std::vector<int>(n, 0))) << "a new round";
    EXPECT_GT(Minor(Claim(id, kBubble, rules_.bubbles[0].id)["bonusNum"]), 0);
}

// Rounds follow each other without end, so their bubbles are paid within
// the daily caps: cut to what is left, then refused.
TEST_P(BubbleTest, BubblesArePaidWithinTheDailyCaps) {
    rules_.limits.dailyMoneyBase = 7;  // 0.07: the first money bubble (0.05) and part of the next
    rules_.bubbles = {{1, 1, 5}, {2, 1, 8}, {3, 1, 10}};
    const int64_t id = Login();
    EXPECT_EQ(Minor(Claim(id, kBubble, 1)["bonusNum"]), 5);
    EXPECT_EQ(Minor(Claim(id, kBubble, 2)["bonusNum"]), 2);
    EXPECT_EQ(Notice("//b/receive/reward", {{"userID", id}, {"id", 3}, {"operateType", kBubble}}),
              "TIPS:daily money limit reached");
    EXPECT_EQ(Record(id).cash, 7);
}

INSTANTIATE_TEST_SUITE_P(Engines, BubbleTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace morvelith::server

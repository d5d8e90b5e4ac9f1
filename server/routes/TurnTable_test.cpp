// The turn table's spins, pending prize and boxes on both store engines.
#include "server/routes/TurnTable.h"

#include <gtest/gtest.h>

#include <map>

#include "server/tests/support/ServiceTest.h"

namespace morvelith::server {
namespace {

using nlohmann::json;

enum Reward { kTurntable = 5, kTurntableAccumulate = 6, kShowExtra = 7 };

class TurnTableTest : public testing::ServiceTest {
protected:
    json Spin(int64_t id, const std::string& device = "dev-A") {
        return Post("//b/turntable", {{"userID", id}}, device);
    }
    json Catalogue(int64_t id, int model) {
        return Post("//init/template", {{"userID", id}, {"operateType", model}, {"language", 0}});
    }
    json Login(int64_t id, const char* member) { return Post("/login/v2", {{"userID", id}})[member]; }
    using ServiceTest::Login;
};

// Each area in turn from the rules' script: its prize (money in the
// player's currency, gold whole) waits for its claim, a new spin replaces
// one not claimed, and the counts follow every spin.
TEST_P(TurnTableTest, ScriptedSpinsLandOnEachAreaAndLeaveOnePrizePending) {
    rules_.newPlayerCountry = 2;  // pesos: 55 to the dollar, with cents
    rules_.turntableScript = {1, 2, 3, 4, 5, 6};
    const int64_t id = Login();
    EXPECT_EQ(Login(id, "bMaxTurntableNum"), 10);
    for (int area = 1; area <= 6; ++area) {
        SCOPED_TRACE(area);
        const TurntableRule& rule = rules_.turntable[static_cast<size_t>(area) - 1];
        json spin = Spin(id);
        EXPECT_EQ(spin["areaId"], area);
        EXPECT_EQ(spin["bonusType"], rule.bonusType);
        EXPECT_EQ(spin["surplusTurntableNum"], 10 - area);
        EXPECT_EQ(spin["currentGold"], Record(id).gold);
        const double expected = rule.bonusType == 2 ? rule.bonusRate : 55 * rule.bonusRate;
        EXPECT_DOUBLE_EQ(spin["bonusNum"].get<double>(), expected);
        json paid = Claim(id, kTurntable);
        EXPECT_DOUBLE_EQ(paid["bonusNum"].get<double>(), expected);
        EXPECT_EQ(Minor(paid["sumCash"]), Record(id).cash);
        EXPECT_EQ(Claim(id, kTurntable)["bonusNum"], 0) << "paid once";
    }
    EXPECT_EQ(Login(id, "surplusTurntableNum"), 4);
    EXPECT_EQ(Catalogue(id, 1)["surplusTurntableNum"], 4);
    const PlayerRecord before = Record(id);
    Spin(id);
    json last = Spin(id);  // unclaimed, the first is replaced
    json paid = Claim(id, kTurntable);
    EXPECT_EQ(paid["bonusNum"], last["bonusNum"]);
    EXPECT_EQ(Record(id).cash + Record(id).gold,
              before.cash + before.gold + (last["bonusType"] == 2 ? last["bonusNum"].get<int64_t>()
                                                                  : Minor(last["bonusNum"])));
}

// Without a script the area is drawn by weight, the same for the same seed
// on another store; an area of weight 0 or less is never drawn.
TEST_P(TurnTableTest, TheDrawFollowsTheWeightsAndTheSeed) {
    rules_.turntableSpins = 200;
    for (size_t i = 0; i < 6; ++i) rules_.turntable[i].weight = i == 1 ? -5 : i == 3 ? 0 : 1;
    const int64_t id = Login();
    std::vector<int> areas;
    std::map<int, int> hits;
    for (int i = 0; i < 200; ++i) ++hits[areas.emplace_back(Spin(id)["areaId"].get<int>())];
    EXPECT_EQ(hits.count(2) + hits.count(4), 0u);
    for (int area : {1, 3, 5, 6}) EXPECT_GT(hits[area], 20) << area;

    testing::TempDir other;
    auto otherStore = Store::Open((other.Path() / "other.sqlite").string());
    GameService again(*otherStore, rules_, clock_);
    for (int i = 0; i < 200; ++i) {
        ServiceRequest r = Request("//b/turntable", R"({"userID":0})", "dev-A");
        ASSERT_EQ(json::parse(again.HandlePost(r).body)["areaId"], areas[static_cast<size_t>(i)]) << i;
    }
}

TEST_P(TurnTableTest, NoSpinLeftIsANoticeAndSpendsNothing) {
    rules_.turntableSpins = 1;
    const int64_t id = Login();
    json spin = Spin(id);
    EXPECT_EQ(spin["surplusTurntableNum"], 0);
    EXPECT_EQ(Notice("//b/turntable", {{"userID", id}}), "TIPS:no spins left");
    EXPECT_EQ(Login(id, "surplusTurntableNum"), 0);
    EXPECT_EQ(Claim(id, kTurntable)["bonusNum"], spin["bonusNum"]) << "the prize still waits";
}

// A box opens at its spin count (its id): shown without paying, then paid
// once, its state stored.
TEST_P(TurnTableTest, BoxesOpenAtTheirSpinCountAndPayOnce) {
    const int64_t id = Login();
    const double reward1 = rules_.turntableExtras[0].rewardBase / 100.0;
    EXPECT_EQ(Notice("//b/receive/reward", {{"userID", id}, {"id", 1}, {"operateType", kShowExtra}}),
              "TIPS:box not reached yet");
    Spin(id);
    const PlayerRecord before = Record(id);
    json shown = Claim(id, kShowExtra, 1);
    EXPECT_DOUBLE_EQ(shown["bonusNum"].get<double>(), reward1);
    EXPECT_FALSE(shown.contains("ExtraReward"));
    EXPECT_EQ(Record(id), before) << "showing pays nothing";
    EXPECT_EQ(Notice("//b/receive/reward", {{"userID", id}, {"id", 2}, {"operateType", kShowExtra}}),
              "TIPS:box not reached yet");
    json paid = Claim(id, kTurntableAccumulate, 1);
    EXPECT_DOUBLE_EQ(paid["bonusNum"].get<double>(), reward1);
    EXPECT_EQ(paid["ExtraReward"], json({{"id", 1}, {"state", 1}, {"reward", reward1}}));
    EXPECT_EQ(Record(id).cash, before.cash + rules_.turntableExtras[0].rewardBase);
    json again = Claim(id, kTurntableAccumulate, 1);
    EXPECT_EQ(again["bonusNum"], 0);
    EXPECT_EQ(again["ExtraReward"]["state"], 1);
    EXPECT_EQ(Record(id).cash, before.cash + rules_.turntableExtras[0].rewardBase);
    for (const auto& [body, notice] : std::vector<std::pair<json, std::string>>{
             {{{"userID", id}, {"id", 1}, {"operateType", kShowExtra}}, "TIPS:box already claimed"},
             {{{"userID", id}, {"id", 9}, {"operateType", kShowExtra}}, "TIPS:unknown box"},
             {{{"userID", id}, {"id", 2}, {"operateType", kTurntableAccumulate}}, "TIPS:box not reached yet"},
         })
        EXPECT_EQ(Notice("//b/receive/reward", body), notice) << body.dump();
    json boxes = json::parse(Login(id, "turntableExtraList").get<std::string>());
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0]["state"], 1);
    EXPECT_EQ(boxes[1]["state"], 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, TurnTableTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace morvelith::server

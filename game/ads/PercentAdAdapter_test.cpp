// One network drawn by weight once per run: the draw itself (negative
// weights count as 0, the sum in 64 bits), over the ad layer's seeded
// source, and the drawn network used alone.
#include "game/ads/PercentAdAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdConstant.h"
#include "game/ads/CompositeAdAdapter.h"
#include "game/ads/PercentEachAdAdapter.h"
#include "game/frame/GameUtils.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeAdAdapter.h"
#include "tests/support/RecordingTracker.h"

namespace {

using VeskGames::Config::AdConfig;
using VeskGames::Utils::GameUtils;
using VeskGames::ad::AdConstant;
using VeskGames::ad::PercentAdAdapter;

using PercentAdAdapterTest = testsupport::EngineTest;

// Sets only the id and the weight. The ad kind flags keep their defaults, so a test that needs a
// kind served has to switch it on itself.
AdConfig Weighted(const char* id, int weight) {
    AdConfig c;
    c.adID = id;
    c.percentWeight = weight;
    return c;
}

// With weights 1 and 3 the running sums are 1 and 4: draw 0 is below 1 and picks index 0, while
// draws 1 to 3 are below 4 only and pick index 1. Two INT_MAX weights sum to 4294967294, so that
// very draw is not below the second sum and falls to the third entry.
TEST(WeightedDraw, EachDrawPicksTheFirstRunningSumAboveIt) {
    struct Row {
        std::vector<int> weights;
        int64_t draw;
        int index;
    } rows[] = {
        {{1, 3}, 0, 0},  {{1, 3}, 1, 1},        {{1, 3}, 3, 1},   {{0, 5}, 0, 1},
        {{-2, 3}, 0, 1},  // a negative weight counts as 0
        {{-2, 3}, 2, 1},  {{INT_MAX, INT_MAX, 1}, 4294967294, 2},  // the sum overflows 32 bits
        {{}, 0, -1},      {{0, 0}, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "draw " << r.draw);
        EXPECT_EQ(GameUtils::WeightIndex(r.weights, r.draw), r.index);
    }
    EXPECT_EQ(GameUtils::WeightSum({-5, INT_MAX, INT_MAX}), int64_t(INT_MAX) * 2);
    std::mt19937_64 source(1);
    // With nothing above 0 there is no range to draw from, so the answer has to be -1 and not
    // index 0, which callers would use as a real entry.
    for (const auto& weights : std::vector<std::vector<int>>{{}, {0}, {-3, -1}, {-7, 0}})
        EXPECT_EQ(GameUtils::WeightRandom(weights, source), -1) << "no weight above 0";
    // Only the middle weight counts, so index 1 must come out whatever the source yields.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(GameUtils::WeightRandom({-9, 4, 0}, source), 1);
}

TEST_F(PercentAdAdapterTest, TheSeededSourceSplitsRunsByWeight) {
    auto draws = [](uint64_t seed) {
        // Seeding on each call restarts the source shared by the ad layer; without it the second
        // run would continue the first one's sequence and the equality below would fail.
        AdConstant::SeedRandom(seed);
        std::string out;
        for (int i = 0; i < 4000; ++i)
            out += char('a' + GameUtils::WeightRandom({1, 3, 0}, AdConstant::RandomSource()));
        return out;
    };
    const std::string first = draws(42);
    EXPECT_EQ(draws(42), first) << "the same seed, the same choices";
    EXPECT_NE(draws(43), first);
    const auto as = std::count(first.begin(), first.end(), 'a');
    // 4000 draws at 1 in 4 give 1000 on average with a standard deviation of about 27, so 120
    // leaves more than four deviations of room.
    EXPECT_NEAR(double(as), 1000.0, 120.0) << "a quarter for weight 1 of 4";
    EXPECT_EQ(first.find('c'), std::string::npos) << "weight 0 is never drawn";
}

TEST_F(PercentAdAdapterTest, TheDrawnNetworkIsUsedAlone) {
    auto tracker = testsupport::RecordingTracker::Install();
    AdConstant::SeedRandom(7);
    std::map<std::string, int> chosen;
    for (int run = 0; run < 40; ++run) {
        // A fresh adapter for each run, since one instance stands for one draw. It can live on the
        // stack because Init() does not call shared_from_this(); GetAdapter() would need a shared
        // owner.
        PercentAdAdapter percent;
        const auto used = percent.Init(std::vector<AdConfig>{Weighted("debug", 1), Weighted("nope", 1)});
        ASSERT_TRUE(used);
        ASSERT_EQ(used->size(), 1u) << "only the drawn configuration";
        const std::string id = *used->front().adID;
        ++chosen[id];
        EXPECT_EQ(tracker->Last("InitializePercentAd")->parameters.at("ChoseAd"), id);
        EXPECT_EQ(*percent.getConfig()->adID, id);
        // "nope" names no adapter: kept as drawn, but every call is a no-op.
        EXPECT_EQ(percent.currAdapter != nullptr, id == "debug");
    }
    // Equal weights give about 20 of the 40 runs to each id, so more than 5 shows that both are
    // drawn without depending on the exact split.
    EXPECT_GT(chosen["debug"], 5);
    EXPECT_GT(chosen["nope"], 5);
    EXPECT_TRUE(Logged("Initialize PercentAd success :debug"));

    PercentAdAdapter none;
    // Weights 0 and -1 sum to 0, so nothing is drawn although the list has two entries; the empty
    // list further down fails the same way.
    EXPECT_FALSE(none.Init(std::vector<AdConfig>{Weighted("debug", 0), Weighted("max", -1)}));
    EXPECT_EQ(tracker->Count("InitializePercentAdError"), 1);
    EXPECT_TRUE(Logged("Initialize PercentAd failed"));
    EXPECT_FALSE(PercentAdAdapter().Init(std::vector<AdConfig>{}));
}

TEST_F(PercentAdAdapterTest, TheNetworksFlagsGateEachKind) {
    AdConfig c = Weighted("fake", 1);
    c.enableReward = true;  // nothing else
    auto leaf = testsupport::FakeAdAdapter::With(c);
    PercentAdAdapter percent;
    // Sets the fields directly instead of calling Init(), so that the fake takes the place of an
    // adapter from the registry.
    percent.currAdConfig = c;
    percent.currAdapter = leaf;
    int errors = 0;
    auto listener = std::make_shared<VeskGames::ad::AdShowListener>();
    listener->onErrorListener = [&](const std::string&, const std::string&) { ++errors; };
    percent.showRewardVideo(listener, "r");
    percent.showInterstitialAd(listener, "i");
    percent.showBannerAd(0, 0, false, listener);
    percent.preloadInterstitialAd(1, 1, true, nullptr, false);
    percent.preloadRewardVideoAd(true, nullptr, false);
    // The flag still allows reward ads but no video is ready now, so the second show must be
    // refused by the readiness check and not by the flag.
    leaf->rewardReady = false;
    percent.showRewardVideo(listener, "r2");
    EXPECT_EQ(leaf->calls, (std::vector<std::string>{"showRewardVideo r", "preloadRewardVideoAd"}));
    // The refused banner adds no error: its listener is not told, unlike those of the two
    // full-screen shows.
    EXPECT_EQ(errors, 2) << "the interstitial it does not serve, the video it has none of";
    EXPECT_FALSE(percent.canShowInterstitialAd());
}

TEST(AdConstant, TheLoadTypePicksTheCombinator) {
    using VeskGames::ad::CompositeAdAdapter;
    using VeskGames::ad::PercentEachAdAdapter;
    EXPECT_TRUE(std::dynamic_pointer_cast<PercentAdAdapter>(AdConstant::GetAdapterFactory(1)));
    EXPECT_TRUE(std::dynamic_pointer_cast<PercentEachAdAdapter>(AdConstant::GetAdapterFactory(3)));
    // Values around 1 and 3, including a negative one, all fall back to the composite factory.
    for (int other : {0, 2, 4, -1})
        EXPECT_TRUE(std::dynamic_pointer_cast<CompositeAdAdapter>(AdConstant::GetAdapterFactory(other))) << other;
}

}  // namespace

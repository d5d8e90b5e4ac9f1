// A network drawn anew for every show among those that can serve it.
#include "game/ads/PercentEachAdAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdConstant.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeAdAdapter.h"
#include "tests/support/RecordingTracker.h"

namespace {

using testsupport::FakeAdAdapter;
using VeskGames::Config::AdConfig;
using VeskGames::ad::AdShowListener;
using VeskGames::ad::PercentEachAdAdapter;

using PercentEachAdAdapterTest = testsupport::EngineTest;

// Only the id and the draw weight are set; the rest keeps AdConfig's defaults, so a test changes
// just the flags it is about.
AdConfig Network(const char* id, int weight = 1) {
    AdConfig c;
    c.adID = id;
    c.percentWeight = weight;
    return c;
}

TEST_F(PercentEachAdAdapterTest, ShowsDrawAmongTheNetworksThatCanServe) {
    // Fixes the sequence of draws, so the counts below come out the same on every run.
    VeskGames::ad::AdConstant::SeedRandom(3);
    auto a = FakeAdAdapter::With(Network("a", 1)), b = FakeAdAdapter::With(Network("b", 3));
    PercentEachAdAdapter each;
    each._adAdapters = {a, b};
    // Filled by hand because the adapters are assigned directly, without Init; the weight at an
    // index belongs to the adapter at that index.
    each.weights = {1, 3};
    for (int i = 0; i < 200; ++i) each.showRewardVideo(std::make_shared<AdShowListener>(), "r");
    // Weights 1 and 3 lead to about 50 and 150 of the 200 shows; the bounds are loose and only
    // prove that both are drawn and the heavier one more often.
    EXPECT_EQ(a->rewardShows + b->rewardShows, 200);
    EXPECT_GT(a->rewardShows, 20);
    EXPECT_GT(b->rewardShows, a->rewardShows);
    EXPECT_TRUE(Logged("showRewardVideoavailCount2"));

    // Only one can serve: it is drawn, index 0 of the candidates.
    b->rewardReady = false;
    Frames(1);
    // Counting from here keeps the check independent of how the 200 shows were split.
    const int before = a->rewardShows;
    each.showRewardVideo(std::make_shared<AdShowListener>(), "r");
    EXPECT_EQ(a->rewardShows, before + 1);
    EXPECT_TRUE(Logged("showRewardVideoavailCount1"));
    EXPECT_TRUE(Logged("showRewardVideoRandom0"));

    // None can: the error event, and the caller hears of it.
    auto tracker = testsupport::RecordingTracker::Install();
    // The other network was switched off above, so no candidate is left.
    a->rewardReady = false;
    int errors = 0;
    auto listener = std::make_shared<AdShowListener>();
    // Read right after the show, so the error has to arrive before showRewardVideo returns.
    listener->onErrorListener = [&](const std::string&, const std::string&) { ++errors; };
    each.showRewardVideo(listener, "r");
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(tracker->Count("InitializePercentEachAdError"), 1);
}

TEST_F(PercentEachAdAdapterTest, LoadsAndHidingGoToEveryNetwork) {
    AdConfig off = Network("off"), native = Network("native");
    native.enableNative = true;
    off.enableReward = false;  // loads do not look at the flag
    // The last two share a configuration and differ only in readiness, which decides whether a
    // load is passed on.
    auto a = FakeAdAdapter::With(off), b = FakeAdAdapter::With(native), c = FakeAdAdapter::With(native);
    b->rewardReady = false;  // has none loaded
    a->rewardReady = false;
    PercentEachAdAdapter each;
    each._adAdapters = {a, b, c};
    each.weights = {1, 1, 1};
    each.preloadRewardVideoAd(true, nullptr, false);
    each.hideNative();
    // Whole call lists are compared, so a call too many fails as well: without enableNative this
    // network gets no hideNative.
    EXPECT_EQ(a->calls, (std::vector<std::string>{"preloadRewardVideoAd"}));
    EXPECT_EQ(b->calls, (std::vector<std::string>{"preloadRewardVideoAd", "hideNative"}));
    EXPECT_EQ(c->calls, (std::vector<std::string>{"hideNative"})) << "c has one loaded";

    PercentEachAdAdapter one;
    one._adAdapters = {c};
    one.weights = {1};
    // Init succeeds although the id has no adapter, and the weight set by hand stays the only one.
    EXPECT_TRUE(one.Init(std::vector<AdConfig>{Network("nope")}));
    EXPECT_TRUE(Logged("Initialize PEAd:nope"));
    EXPECT_TRUE(Logged("AdAdapter is Null![adID=nope]"));
    EXPECT_EQ(one.weights.size(), 1u) << "nothing appended for a name without an adapter";
}

}  // namespace

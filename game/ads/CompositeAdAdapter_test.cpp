// The priority list: each operation goes to the first network whose own
// configuration enables that kind (and, for shows, has one ready), loads
// and hiding to all of them; leaves are made by name.
#include "game/ads/CompositeAdAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ads/DebugAdAdapter.h"
#include "game/ads/MaxAdAdapter.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeAdAdapter.h"

namespace {

using testsupport::FakeAdAdapter;
using VeskGames::Config::AdConfig;
using VeskGames::ad::AdShowListener;
using VeskGames::ad::CompositeAdAdapter;

using CompositeAdAdapterTest = testsupport::EngineTest;

// Sets only adID and leaves the other fields at their defaults, so a test switches on just the
// kinds of ad it needs.
AdConfig Network(const char* id) {
    AdConfig c;
    c.adID = id;
    return c;
}

TEST_F(CompositeAdAdapterTest, LeavesAreMadeByTheNameOfTheirNetwork) {
    // Five entries cover the ways a name can resolve: two known networks, one unknown name, one
    // entry whose adID is never set and one whose adID is empty. Only the first two can become
    // leaves.
    std::vector<AdConfig> configs = {Network("max"), Network("debug"), Network("nope"), AdConfig{}, Network("")};
    configs[0].appKey = "key";
    CompositeAdAdapter composite;
    const auto used = composite.Init(configs);
    ASSERT_TRUE(used);
    EXPECT_EQ(used->size(), configs.size()) << "the list comes back unchanged";
    // The three entries without an adapter are skipped instead of leaving null leaves, so five
    // configurations give two. The order of the list carries over: "max" is leaf 0 and "debug" is
    // leaf 1, which matters because that order is the priority.
    ASSERT_EQ(composite._adAdapters.size(), 2u);
    EXPECT_TRUE(dynamic_cast<VeskGames::ad::MaxAdAdapter*>(composite._adAdapters[0].get()));
    EXPECT_TRUE(dynamic_cast<VeskGames::ad::DebugAdAdapter*>(composite._adAdapters[1].get()));
    EXPECT_EQ(composite.GetAdAdapter("debug"), composite._adAdapters[1]);
    EXPECT_EQ(composite.GetAdAdapter("Debug"), nullptr) << "names compare exactly";
    for (const char* line : {"Initialize Ad:max", "Initialize Ad:debug", "AdAdapter is Null![adID=nope]",
                             "AdAdapter is Null![adID=]"})
        EXPECT_TRUE(Logged(line)) << line;
    // The unset and the empty adID print the same text, so finding the line once would not show
    // that both entries were handled; the count of two does.
    EXPECT_EQ(CountLogged("AdAdapter is Null![adID=]"), 2) << "null and empty adID";
    EXPECT_TRUE(Logged("init debug ad!")) << "each leaf is initialised with its configuration";
    EXPECT_FALSE(composite.Init(std::nullopt)) << "no list: no adapter";
}

TEST_F(CompositeAdAdapterTest, EachOperationGoesToTheFirstNetworkThatServesIt) {
    // The two configurations overlap on purpose. Both enable rewards, interstitials and native
    // ads, so priority decides those; only b enables the banner and has an image interstitial ID,
    // so those must pass over a.
    AdConfig a = Network("a"), b = Network("b");
    a.enableReward = a.enableInterstitial = a.enableNative = true;
    b.enableReward = b.enableInterstitial = b.enableNative = b.enableBanner = true;
    b.imageInterstitialID = "img";
    auto first = FakeAdAdapter::With(a), second = FakeAdAdapter::With(b);
    // With the first network enabled but not ready, "showInterstitialAd i" has to fall through to
    // the second, while the reward show stays with the first.
    first->interstitialReady = false;  // enabled, but nothing loaded
    CompositeAdAdapter composite;
    composite._adAdapters = {first, second};
    auto listener = std::make_shared<AdShowListener>();

    composite.showInterstitialAd(listener, "i");
    composite.showRewardVideo(listener, "r");
    composite.showImageInterstitialAd(listener, "m");
    composite.showBannerAd(0, 0, false, listener);
    composite.showNative(0, 0, 1, 1, "n");
    composite.hideNative();
    // The splash call appears in neither expected list below: with these two configurations no
    // leaf receives it.
    composite.showSplash();
    // Reward and interstitial loads reach both leaves, even the one with no interstitial ready.
    // The image load and hideBanner reach only the second, the one configured for them.
    composite.preloadRewardVideoAd(true, nullptr, false);
    composite.preloadInterstitialAd(1, 1, true, nullptr, false);
    composite.preloadImageInterstitialAd(false);
    composite.hideBanner();

    // The vectors are compared whole, so these lists fix the order of the calls as well as which
    // leaf got them. An extra call to a leaf fails the test too.
    const std::vector<std::string> toFirst = {"showRewardVideo r", "showNative", "hideNative", "preloadRewardVideoAd",
                                              "preloadInterstitialAd"};
    const std::vector<std::string> toSecond = {"showInterstitialAd i", "showImageInterstitialAd m", "showBannerAd",
                                               "preloadRewardVideoAd", "preloadInterstitialAd",
                                               "preloadImageInterstitialAd", "hideBanner"};
    EXPECT_EQ(first->calls, toFirst) << "the native ad is hidden on the first native network only";
    EXPECT_EQ(second->calls, toSecond);
    EXPECT_TRUE(composite.canShowInterstitialAd());
    EXPECT_TRUE(composite.canShowImageInterstitialAd());
    // Both leaves must lose their reward: while one of them was ready, the composite could still
    // find a network to ask.
    first->rewardReady = second->rewardReady = false;
    EXPECT_FALSE(composite.canShowRewardAd());
    EXPECT_FALSE(composite.canShowHighRewardAdPrice(1));
    EXPECT_EQ(composite.getConfig(), nullptr);
}

TEST_F(CompositeAdAdapterTest, AShowNoNetworkCanServeAnswersWithAnError) {
    AdConfig a = Network("a");
    // One leaf gives three different reasons for refusal: the reward is enabled but not ready,
    // interstitials are not enabled, and there is no image interstitial ID.
    a.enableReward = true;  // not interstitials, and no ad loaded
    auto leaf = FakeAdAdapter::With(a);
    leaf->rewardReady = false;
    CompositeAdAdapter composite;
    composite._adAdapters = {leaf};
    int errors = 0;
    auto listener = std::make_shared<AdShowListener>();
    listener->onErrorListener = [&](const std::string&, const std::string&) { ++errors; };
    composite.showRewardVideo(listener, "r");
    composite.showInterstitialAd(listener, "i");
    composite.showImageInterstitialAd(listener, "m");
    // Each of the three shows answers exactly once. As the leaf recorded no call, the errors come
    // from the composite itself and not from a network it had passed the show to.
    EXPECT_EQ(errors, 3);
    EXPECT_TRUE(leaf->calls.empty());
}

}  // namespace

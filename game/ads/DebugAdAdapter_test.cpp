// The development network: everything is available and closes at once,
// with its log lines as written.
#include "game/ads/DebugAdAdapter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"
#include "tests/support/RecordingTracker.h"

namespace {

using VeskGames::ad::AdShowListener;
using VeskGames::ad::DebugAdAdapter;

using DebugAdAdapterTest = testsupport::EngineTest;

TEST_F(DebugAdAdapterTest, EveryCallLogsItsLineAndShowsCloseAtOnce) {
    // Installed before the first show, so that the tracking events counted at the end are all
    // caught.
    auto tracker = testsupport::RecordingTracker::Install();
    DebugAdAdapter debug;
    VeskGames::Config::AdConfig c;
    // Three different ids, so the list of closes tells which show produced each entry.
    c.rewardID = "R";
    c.interstitialID = "I";
    c.imageInterstitialID = "M";
    debug.init("", "", c);
    std::vector<std::string> closed;
    auto listener = std::make_shared<AdShowListener>();
    listener->onCloseListener = [&](const std::string& id, VeskGames::ad::AdInfo* info) {
        // The suffix makes a non-null AdInfo visible: a bare "R" proves that the pointer was null.
        closed.push_back(id + (info ? "+info" : ""));
    };
    // Pairs a call with the first line it must log. The rows run in order, which also fixes the
    // order of the closes checked below.
    struct Row {
        std::function<void()> call;
        const char* line;
    } rows[] = {
        {[&] { debug.preloadRewardVideoAd(true, nullptr, false); }, "preload debug reward ad!"},
        {[&] { debug.preloadInterstitialAd(1, 1, true, nullptr, false); }, "preload debug interstitial ad!"},
        {[&] { debug.showBannerAd(0, 0, false, nullptr); }, "show debug banner!"},
        {[&] { debug.hideBanner(); }, "hide debug banner!"},
        {[&] { debug.showNative(0, 0, 0, 0, ""); }, "show debug native"},
        {[&] { debug.hideNative(); }, "hide debug native"},
        {[&] { debug.showSplash(); }, "show debug splash"},
        {[&] { EXPECT_TRUE(debug.canShowRewardAd()); }, "canShowRewardAd debug!"},
        {[&] { EXPECT_TRUE(debug.canShowInterstitialAd()); }, "canShowInterstitialAd debug!"},
        {[&] { EXPECT_TRUE(debug.canShowHighRewardAdPrice(9)); }, "can show high price"},
        {[&] { debug.showRewardVideo(listener, "p"); }, "show debug reward ad!"},
        {[&] { debug.showInterstitialAd(listener, "p"); }, "show debug interstitial ad!"},
        {[&] { debug.showImageInterstitialAd(listener, "p"); }, "show debug iamgeInterstitial ad!"},
    };
    EXPECT_TRUE(Logged("init debug ad!"));
    for (const Row& r : rows) {
        // The old size is the index of the first new line: with 4 lines before the call, lines[4]
        // is compared. Only that line is checked, so further lines from the same call do no harm.
        const size_t before = Logs().size();
        r.call();
        const auto lines = Logs();
        // Has to be an ASSERT, because it stops the test before the index below could run past the
        // end.
        ASSERT_GT(lines.size(), before) << r.line;
        EXPECT_EQ(lines[before].text, r.line);
    }
    // Kept out of the table because this call logs nothing to compare.
    EXPECT_TRUE(debug.canShowImageInterstitialAd());
    EXPECT_EQ(closed, (std::vector<std::string>{"R", "I", "M"})) << "closes without AdInfo";
    // Counted before the last show, which reports "DebugReward" a second time.
    for (const char* e : {"DebugReward", "DebugInterstitial", "DebugImageInterstitial"})
        EXPECT_EQ(tracker->Count(e), 1) << e;
    debug.showRewardVideo(nullptr, "p");  // no listener: nothing to call
}

}  // namespace

// The MAX adapter over the desktop SDK stand-in: the SDK's events come on
// its own thread and every effect lands on the main thread; loads are
// guarded by the busy flag and its time-out; errors are counted and sent in
// batches; the banner is retried; impressions and clicks are reported.
#include "game/ads/MaxAdAdapter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/TestInput.h"
#include "engine/sdk/MaxSdk.h"
#include "game/ads/AdManager.h"
#include "game/ads/MaxRewardCallback.h"
#include "tests/support/DesktopHostTest.h"
#include "tests/support/RecordingTracker.h"

namespace {

using engine::input::TestInput;
using engine::sdk::MaxSdk;
using VeskGames::Config::AdConfig;
using VeskGames::ad::AdLoadListener;
using VeskGames::ad::AdManager;
using VeskGames::ad::AdShowListener;
using VeskGames::ad::MaxAdAdapter;

// Drives the adapter directly and steps the frames by hand. Tests look at it from three sides: the
// log for the decisions it took, the journal for the calls that reached the SDK, and the recording
// tracker for the events sent. `clockMs` moves the time that the adapter's time-outs and report
// interval see, apart from the frames that the SDK's latency is measured in.
class MaxAdAdapterTest : public testsupport::DesktopHostTest {
protected:
    // The host with `ads` as the profile's SDK settings and an adapter for
    // the rewarded unit "r", the interstitial "i", the banner "b" and the
    // native "n", as `edit` leaves the configuration; the SDK initialised.
    std::shared_ptr<MaxAdAdapter> Start(const std::string& ads, const std::function<void(AdConfig&)>& edit = {}) {
        // Each row of a table starts afresh: its own journal, the frames' clock.
        engine::host::desktop::DesktopHost::Stop();
        // Done while the host is stopped. Journalled counts over the whole file, so calls left by
        // an earlier row would be added to this one's.
        std::filesystem::remove(dataDir + "/" + engine::host::desktop::DesktopHost::kJournalFile);
        // Latency then passes with the frames a test runs and not with real time, which is what
        // makes the frame limits below dependable.
        MaxSdk::SetClock(MaxSdk::Clock::Frames);
        // `ads` is pasted in as a JSON value, so it has to be a complete object such as "{}". The
        // density of 3 is behind the point values expected of the native ad.
        EXPECT_TRUE(StartHost(R"({"screenDensity": 3, "ads": )" + ads + "}"));
        tracker = testsupport::RecordingTracker::Install();
        AdConfig c;
        c.adID = "max";
        // Banner and native ads have ids below but stay off unless `edit` enables them.
        c.enableReward = c.enableInterstitial = true;
        c.rewardID = "r";
        c.interstitialID = "i";
        c.bannerID = "b";
        c.nativeID = "n";
        c.appKey = "test-key";
        // Runs last so that it can override any of the values above, and before init, which copies
        // the configuration.
        if (edit) edit(c);
        // The log is not cleared between rows, so counting begins at its present end. Taken before
        // init, so lines logged by init still count.
        logBase_ = Logs().size();
        auto adapter = std::make_shared<MaxAdAdapter>();
        adapter->init(c.appID, c.appKey, c);
        return adapter;
    }
    // Log lines since the last Start (rows of a table start afresh).
    int Count(const std::string& fragment) const {
        const auto lines = Logs();
        int n = 0;
        // The comparison adds 0 or 1, so a line counts once even if it holds the fragment twice.
        for (size_t i = logBase_; i < lines.size(); ++i) n += lines[i].text.find(fragment) != std::string::npos;
        return n;
    }
    bool Seen(const std::string& fragment) const { return Count(fragment) > 0; }
    bool RunUntilLogged(const std::string& line, int frames = 120) {
        return engine::Engine::RunUntil([&] { return Seen(line); }, frames);
    }
    // For lines that have appeared before: RunUntilLogged would be satisfied by the old one, while
    // here the caller can ask for one more than it has already counted.
    bool RunUntilCount(const std::string& line, int count, int frames = 120) {
        return engine::Engine::RunUntil([&] { return Count(line) >= count; }, frames);
    }
    int Journalled(const std::string& method) const {
        int n = 0;
        // The defaults let journal lines without these keys pass as no match.
        for (const auto& line : JournalLines()) n += line.value("kind", "") == "sdk" && line.value("method", "") == method;
        return n;
    }
    static std::shared_ptr<AdLoadListener> Loads() { return std::make_shared<AdLoadListener>(); }

    std::shared_ptr<testsupport::RecordingTracker> tracker;

private:
    size_t logBase_ = 0;
};

TEST_F(MaxAdAdapterTest, EveryEventTakesEffectOnTheMainThread) {
    auto max = Start(R"({"countdownSeconds": 0.5, "interstitialCloseSeconds": 0.2})");
    // Nobody clicks in this test; the viewer setting carries the video through to its reward.
    MaxSdk::SetViewer(MaxSdk::Viewer::Watch);
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> heard;
    bool offMain = false;
    auto listener = std::make_shared<AdShowListener>();
    auto note = [&](const std::string& what) {
        // Once true it stays true, so a single call on another thread is enough to fail the check
        // at the end, which covers both kinds of ad.
        offMain = offMain || std::this_thread::get_id() != main;
        heard.push_back(what);
    };
    listener->onAdShowListener = [&](const std::string& u) { note("show " + u); };
    listener->onCloseListener = [&](const std::string& u, VeskGames::ad::AdInfo* info) {
        // The suffix makes the AdInfo pointer visible in the text: a plain "close r" means that it
        // was null.
        note("close " + u + (info ? " info" : ""));
    };
    listener->onDissmissListener = [&](const std::string& u) { note("dismiss " + u); };
    // Recorded as well, so that an unexpected error would spoil the exact lists compared below.
    listener->onErrorListener = [&](const std::string& u, const std::string& m) { note("error " + u + " " + m); };

    max->preloadRewardVideoAd(true, Loads(), false);
    EXPECT_TRUE(max->_rewardCallback->isBusy());
    ASSERT_TRUE(RunUntilLogged("MaxRewardCallback onRewardedVideoAdLoaded"));
    EXPECT_TRUE(max->_rewardCallback->isBusy()) << "a loaded ad keeps its kind busy";
    max->showRewardVideo(listener, "Card");
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return heard.size() >= 3; }, 120));
    const std::vector<std::string> rewarded = {"show r", "close r", "dismiss r"};
    EXPECT_EQ(heard, rewarded) << "the reward is a close without AdInfo, then the dismiss";
    EXPECT_FALSE(max->_rewardCallback->isBusy());
    ASSERT_TRUE(tracker->Last("Max_RewardedVideo_Show"));
    EXPECT_EQ(tracker->Last("Max_RewardedVideo_Show")->parameters.at("position"), "Card");
    EXPECT_EQ(tracker->Last("Max_RewardedVideo_ismiss")->parameters.at("position"), "Card");

    // The second list must hold the interstitial's calls alone.
    heard.clear();
    max->preloadInterstitialAd(1080, 1920, true, Loads(), false);
    ASSERT_TRUE(RunUntilLogged("MaxInterstitialCallback OnInterstitialLoadedEvent unitID:i"));
    max->showInterstitialAd(listener, "CloseRedPacket");
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return heard.size() >= 2; }, 120));
    const std::vector<std::string> interstitial = {"show i", "dismiss i"};
    EXPECT_EQ(heard, interstitial) << "an interstitial is dismissed, never closed";
    EXPECT_EQ(tracker->Last("Max_Interstitial_Show")->parameters.at("position"), "CloseRedPacket");
    EXPECT_FALSE(offMain) << "every listener call on the main thread";
}

// Two MAX networks hear every event of the one SDK: each acts only on its
// own units, so a show is closed once, for the one who asked.
TEST_F(MaxAdAdapterTest, TwoMaxNetworksEachHearOnlyTheirOwnUnits) {
    auto first = Start(R"({"countdownSeconds": 0.2})");
    // Taken from the first adapter so that the two differ in their rewarded and interstitial units
    // and in nothing else.
    AdConfig c2 = first->_adConfig;
    c2.rewardID = "r2";
    c2.interstitialID = "i2";
    // Built by hand, because another Start would stop the host that the first adapter runs on.
    auto second = std::make_shared<MaxAdAdapter>();
    second->init(c2.appID, c2.appKey, c2);
    MaxSdk::SetViewer(MaxSdk::Viewer::Watch);
    int closes[2] = {0, 0};
    auto listener = [&closes](int who) {
        auto l = std::make_shared<AdShowListener>();
        l->onCloseListener = [&closes, who](const std::string&, VeskGames::ad::AdInfo*) { ++closes[who]; };
        return l;
    };
    first->preloadRewardVideoAd(true, Loads(), false);
    second->preloadRewardVideoAd(true, Loads(), false);
    // Both ads are ready together before either is shown, so an event for "r" reaches a second
    // network that has something to lose.
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return first->canShowRewardAd() && second->canShowRewardAd(); }, 120));
    first->showRewardVideo(listener(0), "Card");
    // The close comes before the dismiss, so the close alone does not mark the end of the show;
    // the cleared busy flag is waited for too.
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return closes[0] == 1 && !first->_rewardCallback->isBusy(); }, 200));
    EXPECT_TRUE(second->_rewardCallback->isBusy()) << "the other network's loaded ad is still its own";
    second->showRewardVideo(listener(1), "GamePass");
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return closes[1] == 1; }, 200));
    // Gives a stray extra close time to arrive; without these frames the counts would be read too
    // early to notice it.
    engine::Engine::RunFrames(30);
    EXPECT_EQ(closes[0], 1) << "the first caller is not paid again for the second network's video";
    EXPECT_EQ(closes[1], 1);
}

TEST_F(MaxAdAdapterTest, ShowsThatShowNothingAnswerWithAnError) {
    // Loads still succeed with this setting and every display fails, so both ways of failing can
    // be tested: with no ad ready, and with a ready ad that will not show.
    auto max = Start(R"({"displayFailRate": 1})");
    std::vector<std::string> errors;
    auto listener = std::make_shared<AdShowListener>();
    listener->onErrorListener = [&](const std::string& u, const std::string& m) { errors.push_back(u + " " + m); };
    max->showRewardVideo(listener, "Card");
    max->showInterstitialAd(listener, "x");
    // No frame has run since the two calls, so both answers must have come from inside them.
    ASSERT_EQ(errors.size(), 2u) << "nothing was ready: at once";
    EXPECT_EQ(errors[0], std::string("r ") + VeskGames::ad::kNoAdReady);

    max->preloadRewardVideoAd(true, Loads(), false);
    ASSERT_TRUE(RunUntilLogged("MaxRewardCallback onRewardedVideoAdLoaded"));
    max->showRewardVideo(listener, "Card");
    // This time the SDK accepted the show, and the error comes back through its event some frames
    // later.
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return errors.size() == 3; }, 60));
    EXPECT_EQ(errors[2], "r -4205");
    EXPECT_TRUE(Seen("MaxRewardCallback onRewardedVideoAdPlayFail r -4205"));
    EXPECT_FALSE(max->_rewardCallback->isBusy()) << "the next preload loads again";
}

// A load that never answers (ten minutes of latency, frames never get
// there) holds the busy flag until the time-out, if there is one.
TEST_F(MaxAdAdapterTest, TheBusyFlagHoldsLoadsBackUntilItsTimeOut) {
    // Each row makes one load that stays unanswered, lets `laterMs` pass and tries again. With a
    // time-out of 10 the second try is still refused after 9,999 ms; at 10,000 ms the flag is
    // cleared, the load is repeated and one time-out event is tracked. With isIgnoreBusy the load
    // is repeated at once and no time-out is reported.
    struct Row {
        int loadTimeout;
        bool isIgnoreBusy;
        int64_t laterMs;
        bool loadsAgain;
        int timeoutReports;
    } rows[] = {
        {0, false, 3'600'000, false, 0},  // never times out
        {10, false, 9'999, false, 0},
        {10, false, 10'000, true, 1},
        {-5, false, 3'600'000, false, 0},  // 0 or less: no time-out
        {0, true, 0, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "loadTimeout " << row.loadTimeout << " isIgnoreBusy " << row.isIgnoreBusy
                                        << " after " << row.laterMs << " ms");
        auto max = Start(R"({"latencyMs": 600000})", [&](AdConfig& c) {
            c.loadTimeout = row.loadTimeout;
            c.isIgnoreBusy = row.isIgnoreBusy;
        });
        max->preloadRewardVideoAd(true, Loads(), false);
        // Moves the clock of the time-out but not the SDK's latency, which follows the frames.
        // Even an hour here therefore leaves the load of ten minutes unanswered.
        clockMs += row.laterMs;
        Frames(2);
        max->preloadRewardVideoAd(true, Loads(), false);
        // The first preload always logs this line, so 1 means that the second was held back.
        EXPECT_EQ(Count("preload max reward Ad!"), row.loadsAgain ? 2 : 1);
        EXPECT_EQ(Seen("max reward ad is busy, skip load!"), !row.loadsAgain);
        EXPECT_EQ(tracker->Count("RewardBusyTimeout"), row.timeoutReports);
        EXPECT_EQ(Seen("max reward load time out, clear busy state!"), row.timeoutReports > 0);
        // The adapter goes before the engine is reset for the next row.
        max.reset();
        engine::Engine::Reset();
    }
}

TEST_F(MaxAdAdapterTest, IsIgnoreReadyLoadsOverAReadyAd) {
    // `argument` is passed to the second preload while the other two flags are set in the
    // configuration. Passing over the ready check alone still gives one load, as the second row
    // shows; two loads need ignoreBusy as well.
    struct Row {
        bool argument, configured, ignoreBusy;
        const char* ready;  // the line about the ready ad
        int loads;
    } rows[] = {
        {false, false, false, "max reward ad is ready, skip load!", 1},
        {true, false, false, "max reward ad is ready, but isIgnoreReady!", 1},  // then busy: the loaded ad holds it
        {false, true, true, "max reward ad is ready, but isIgnoreReady!", 2},
        {true, false, true, "max reward ad is ready, but isIgnoreReady!", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.argument << row.configured << row.ignoreBusy);
        auto max = Start("{}", [&](AdConfig& c) {
            c.isIgnoreReady = row.configured;
            c.isIgnoreBusy = row.ignoreBusy;
        });
        max->preloadRewardVideoAd(true, Loads(), false);
        // The ready check is only put to the test once an ad has really loaded.
        ASSERT_TRUE(RunUntilLogged("MaxRewardCallback onRewardedVideoAdLoaded"));
        max->preloadRewardVideoAd(true, Loads(), row.argument);
        EXPECT_TRUE(Seen(row.ready));
        EXPECT_EQ(Count("preload max reward Ad!"), row.loads);
        // The log line is written just before the SDK call, so the journal is what proves that the
        // call was made or left out.
        EXPECT_EQ(Journalled("LoadRewardedAd"), row.loads) << "what reached the SDK";
        max.reset();
        engine::Engine::Reset();
    }
}

TEST_F(MaxAdAdapterTest, LoadErrorsGoOutInBatchesAtMostEveryReportInterval) {
    // Every load fails with this fill rate, which gives each preload one error to count.
    auto max = Start(R"({"fillRate": 0, "latencyMs": 0})", [](AdConfig& c) {
        c.enableErrorReport = true;
        c.reportInterval = 60;
    });
    auto fail = [&](int n) {
        // All these failures log the same line, so the wait is for one more than there were. A
        // failed ASSERT leaves only this lambda and the test carries on; `n` tells which call it
        // was.
        const int before = Count("MaxRewardCallback onRewardedVideoAdLoadFail 204");
        max->preloadRewardVideoAd(true, Loads(), false);
        ASSERT_TRUE(RunUntilCount("MaxRewardCallback onRewardedVideoAdLoadFail 204", before + 1)) << n;
    };
    // The first batch goes with the first preload after the failures: both
    // maps in one pass.
    max->preloadInterstitialAd(0, 0, true, Loads(), false);
    fail(1);
    ASSERT_TRUE(RunUntilLogged("MaxInterstitialCallback OnInterstitialFailedEvent i 204"));
    // One second is enough, since the interval only matters after a first report. The preloads so
    // far found both maps empty and so did not start one.
    clockMs += 1000;
    fail(2);
    ASSERT_EQ(tracker->Count("RewardError"), 1);
    EXPECT_EQ(tracker->Last("RewardError")->parameters, (VeskGames::Tracking::TrackParameters{{"r204", "1"}}));
    EXPECT_EQ(tracker->Last("InterstitialError")->parameters, (VeskGames::Tracking::TrackParameters{{"i204", "1"}}));

    // Three failures of the same unit and code within the interval...
    clockMs += 1000;
    // The failure of the second call was counted after that call had sent its batch, so it is the
    // first of the three; this one and the next bring "r204" to 3.
    fail(3);
    clockMs += 1000;
    fail(4);
    EXPECT_EQ(tracker->Count("RewardError"), 1) << "not before the interval has passed";
    // ...reported once as "3" by the first preload after it.
    clockMs += 60'000;
    // The report is sent inside the preload itself, so it can be checked without running a frame.
    // By now 62 seconds have passed since the last one, more than the 60 configured.
    max->preloadRewardVideoAd(true, Loads(), false);
    ASSERT_EQ(tracker->Count("RewardError"), 2);
    EXPECT_EQ(tracker->Last("RewardError")->parameters, (VeskGames::Tracking::TrackParameters{{"r204", "3"}}));
    EXPECT_EQ(tracker->Count("InterstitialError"), 1) << "an empty map sends nothing";

    // Switched off, nothing is counted (the last load's failure was).
    Frames(3);
    const auto counted = max->rewardErrorDic;
    // Set on the adapter's own configuration, the copy that it reads on every call.
    max->_adConfig.enableErrorReport = false;
    // Past the interval again, so that only the switch can be what keeps the report back.
    clockMs += 61'000;
    fail(5);
    // An unchanged map shows both that the new failure was not counted and that the old one was
    // not sent, since sending empties the map.
    EXPECT_EQ(max->rewardErrorDic, counted);
}

TEST_F(MaxAdAdapterTest, AFailedBannerIsTriedAgainAfterLoadTimeoutWhileWanted) {
    // The retry delay is loadTimeout in seconds, at 60 frames each: 2 gives 120 frames, and 0
    // gives the next frame.
    struct Row {
        int loadTimeout;
        bool wanted;
        int framesToRetry;  // after the failure was handled; 0: never
    } rows[] = {{0, true, 1}, {2, true, 120}, {0, false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "loadTimeout " << row.loadTimeout << " wanted " << row.wanted);
        auto max = Start(R"({"fillRate": 0, "latencyMs": 1000})", [&](AdConfig& c) {
            c.enableBanner = true;
            c.loadTimeout = row.loadTimeout;
        });
        // Whether the banner is still wanted is kept by the manager and not by the adapter, so the
        // row sets it there.
        AdManager::Instance()->isShowBanner = row.wanted;
        max->showBannerAd(0, 0, false, nullptr);
        ASSERT_EQ(Journalled("ShowBanner"), 1);
        // The SDK's load answers after the latency (the frames' clock).
        ASSERT_TRUE(RunUntilLogged("MaxBannerCallback OnBannerAdLoadFailedEvent 204"));
        if (row.framesToRetry == 0) {
            // Well beyond the 120 frames of the longest retry in the table, so a retry that should
            // not happen would have shown up.
            Frames(200);
            EXPECT_EQ(Journalled("ShowBanner"), 1);
        } else {
            // Within a frame of the delay (frame times are not exact).
            Frames(std::max(0, row.framesToRetry - 2));
            EXPECT_EQ(Journalled("ShowBanner"), 1) << "not yet";
            // Together with the frames before, this makes 121 for the row of 120: one past the
            // expected retry, as the check above stopped two short of it.
            Frames(3);
            EXPECT_EQ(Journalled("ShowBanner"), 2);
        }
        max.reset();
        engine::Engine::Reset();
    }
}

TEST_F(MaxAdAdapterTest, ImpressionsClicksAndTheNativeAdAreReported) {
    // The closing time of 0 lets the close button be clicked later in the test without a wait.
    auto max = Start(R"({"interstitialCloseSeconds": 0})", [](AdConfig& c) {
        c.enableBanner = true;
        c.enableNative = true;
    });
    // The native ad rests centred, 300 points wide, at the template's top.
    bool created = false;
    for (const auto& line : JournalLines())
        if (line.value("method", "") == "CreateMRec") {
            // The arguments are the unit, x and y in points: 30 is the centred left edge and 295
            // the top of the template.
            EXPECT_EQ(line["args"], nlohmann::json::parse(R"(["n", 30.0, 295.0])"));
            created = true;
        }
    // Without the flag, a journal that held no such call would pass the loop unnoticed.
    EXPECT_TRUE(created);
    EXPECT_EQ(MaxAdAdapter::GetNativeX(), 30);

    max->showBannerAd(0, 0, false, nullptr);
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return tracker->Count("Max_Banner_Show") == 1; }, 120));
    ASSERT_TRUE(TestInput::Click("AdOverlay/Banner/ad"));
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return tracker->Count("Max_Banner_Click") == 1; }, 60));

    max->preloadInterstitialAd(0, 0, true, Loads(), false);
    ASSERT_TRUE(RunUntilLogged("MaxInterstitialCallback OnInterstitialLoadedEvent unitID:i"));
    max->showInterstitialAd(std::make_shared<AdShowListener>(), "LevelEnd");
    // The overlay needs to be up before its button can be clicked.
    Frames(2);
    ASSERT_TRUE(TestInput::Click("AdOverlay/Interstitial/cta"));
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return tracker->Count("Max_Interstitial_Click") == 1; }, 60));
    // The click event carries the position that was given to the show call.
    EXPECT_EQ(tracker->Last("Max_Interstitial_Click")->parameters.at("position"), "LevelEnd");
    ASSERT_TRUE(TestInput::Click("AdOverlay/Interstitial/close"));

    // The 10, 800 and 600 leave no trace in the call checked below; of the rectangle only the 900
    // is used, and at 3 pixels to the point it becomes 300.
    max->showNative(10, 900, 800, 600, "Cash");
    EXPECT_EQ(tracker->Count("Max_Native_Show"), 1);
    for (const auto& line : JournalLines()) {
        if (line.value("method", "") == "UpdateMRecPosition") {
            EXPECT_EQ(line["args"], nlohmann::json::parse(R"(["n", 30.0, 300.0])")) << "y in points, x centred";
        }
    }
    max->hideNative();
    EXPECT_EQ(Journalled("HideMRec"), 1);
    // One from init and one from hiding the ad.
    EXPECT_EQ(Journalled("CreateMRec"), 2) << "made again at its resting place";
}

}  // namespace

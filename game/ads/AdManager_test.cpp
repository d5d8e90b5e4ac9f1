// The ad manager as the game meets it: availability checks and their run
// counters, show requests with the flags, hooks and counters they keep,
// periodic preloading, splash ads at start and on re-entry, the stored
// configuration and the native ad's place.
#include "game/ads/AdManager.h"
#include "game/config/GameConfigHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/ads/AdAdapterRegistry.h"
#include "game/ads/CompositeAdAdapter.h"
#include "game/ads/PercentAdAdapter.h"
#include "game/ads/ReenterAd.h"
#include "game/ads/RewardAdCloseHandler.h"
#include "game/config/AppConfig.h"
#include "game/config/DefaultGameConfig.h"
#include "tests/support/DesktopHostTest.h"
#include "tests/support/FakeAdAdapter.h"
#include "tests/support/RecordingTracker.h"

namespace {

using engine::PlayerPrefs;
using testsupport::FakeAdAdapter;
using VeskGames::BuildTools::Config::AppConfig;
using VeskGames::Config::AdConfig;
using VeskGames::Config::DefaultGameConfig;
using VeskGames::ad::AdManager;
using VeskGames::ad::AdShowListener;
using VeskGames::ad::RewardAdCloseHandler;

// Each test starts with the manager singleton, a default configuration, a recording tracker and a
// fake adapter in place of real networks. Tests for InitAd or PreProcess drop that adapter first,
// because both leave things as they are when one is present.
class AdManagerTest : public testsupport::DesktopHostTest {
protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        // Read once (the manager reads it): its log switch is off without a
        // debug build, and these tests read the log.
        AppConfig::Instance();
        // Has to follow the AppConfig read above, which would otherwise switch the log off again
        // at its first use inside a test.
        engine::Log::SetEnabled(true);
        tracker = testsupport::RecordingTracker::Install();
        config = std::make_shared<DefaultGameConfig>();
        ads = AdManager::Instance();
        // The manager gets the same object the test holds, so a field changed on config later in a
        // test counts from the manager's next call, without InitAd.
        ads->gameConfig = config;
        fake = FakeAdAdapter::Install();
    }

    AdManager* ads = nullptr;
    std::shared_ptr<DefaultGameConfig> config;
    std::shared_ptr<FakeAdAdapter> fake;
    std::shared_ptr<testsupport::RecordingTracker> tracker;
};

TEST_F(AdManagerTest, ChecksCountRunsOfEqualAnswersAndReportThem) {
    // With this on, a check that finds nothing ready also asks for a load; the rows with a true
    // answer leave the load totals unchanged.
    config->preloadBeforeCheck = true;
    // State carries from row to row, so the order matters. The reward answers false, false, false,
    // false, true give runs of 1, 2, 3, 4 and then 1 again; the third is silent but still counted,
    // hence "4" in the next row. The two interstitial checks share one run: true, true, true,
    // false gives 1, 2, 3, 1.
    struct Row {
        std::function<bool()> check;
        bool answer;
        const char* event;  // "" for none
        const char* count;
        // Totals since the start of the test, not per row. The high-price reward check loads
        // through the ordinary rewarded preload, which takes that total from 3 to 4.
        int rewardLoads, interstitialLoads;  // preloads asked for so far
    } rows[] = {
        {[&] { return ads->canShowRewardAd(true); }, false, "CanShowReward", "1", 1, 0},
        {[&] { return ads->canShowRewardAd(true); }, false, "CanShowReward", "2", 2, 0},
        {[&] { return ads->canShowRewardAd(false); }, false, "", "", 2, 0},  // counts, no load, no event
        {[&] { return ads->canShowRewardAd(true); }, false, "CanShowReward", "4", 3, 0},
        {[&] { return ads->canShowRewardAd(true); }, true, "CanShowReward", "1", 3, 0},
        {[&] { return ads->canShowInterstitialAd(); }, true, "CanShowInterstitial", "1", 3, 0},
        {[&] { return ads->canShowImageInterstitialAd(); }, true, "CanShowImageInterstitial", "2", 3, 0},
        {[&] { return ads->canShowInterstitialAd(); }, true, "CanShowInterstitial", "3", 3, 0},
        {[&] { return ads->canShowImageInterstitialAd(); }, false, "CanShowImageInterstitial", "1", 3, 1},
        {[&] { return ads->canShowHighRewardAdPrice(5, true); }, false, "canShowHighReward", "1", 4, 1},
        {[&] { return ads->canShowHighInterstitialAdPrice(5, false); }, false, "", "", 4, 1},
    };
    int row = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "row " << row++);
        // The fake answers each availability question with this one flag, so it decides the result
        // of whichever check the row runs.
        fake->ready = r.answer;
        const size_t events = tracker->events.size();
        EXPECT_EQ(r.check(), r.answer);
        if (*r.event) {
            ASSERT_EQ(tracker->events.size(), events + 1);
            const auto& e = tracker->events.back();
            EXPECT_EQ(e.name, r.event);
            EXPECT_EQ(e.parameters.at("numCount"), r.count);
            // The high-price reward event carries its answer under its own name, while the others
            // use "canShow".
            const std::string answerKey = e.name == "canShowHighReward" ? "canShowHighReward" : "canShow";
            EXPECT_EQ(e.parameters.at(answerKey), r.answer ? "True" : "False");
        } else {
            EXPECT_EQ(tracker->events.size(), events);
        }
        EXPECT_EQ(fake->Called("preloadRewardVideoAd"), r.rewardLoads);
        EXPECT_EQ(fake->Called("preloadInterstitialAd"), r.interstitialLoads);
    }
    ads->adAdapterInstance.reset();
    EXPECT_FALSE(ads->canShowRewardAd(true));
    EXPECT_FALSE(ads->canShowInterstitialAd());
    // The two events come from the sixth and eighth rows of the table; the check just made without
    // an adapter adds none.
    EXPECT_EQ(tracker->Count("CanShowInterstitial"), 2) << "without an adapter nothing is reported";
}

// However a video ends, the flag the report server reads is cleared and
// the show was counted.
TEST_F(AdManagerTest, EveryEndOfAShowClearsItsFlag) {
    struct Row {
        const char* name;
        std::function<void(FakeAdAdapter&)> before;
        // Null when the request itself already ends the show, as it does with nothing ready.
        std::function<void(FakeAdAdapter&)> end;  // after the show request
        bool error;                               // the caller hears onError
    } rows[] = {
        {"nothing ready", [](FakeAdAdapter& f) { f.ready = false; }, nullptr, true},
        {"display failure", [](FakeAdAdapter& f) { f.closeAtOnce = false; },
         [](FakeAdAdapter& f) {
             // With closeAtOnce off the fake keeps the listeners it was handed, so this loop fails
             // both the rewarded video and the interstitial.
             for (auto& l : f.pending) l->onError("fake", "-4205");
         },
         true},
        {"close", [](FakeAdAdapter& f) { f.closeAtOnce = false; },
         [](FakeAdAdapter& f) {
             // Two shows are pending, so it takes two calls to close both.
             f.CloseLast();
             f.CloseLast();
         },
         false},
        {"dismiss", [](FakeAdAdapter& f) { f.closeAtOnce = false; },
         [](FakeAdAdapter& f) {
             for (auto& l : f.pending) l->onDissmiss("fake");
         },
         false},
    };
    int shows = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new fake is ready and closes at once by default, so no setting or pending listener
        // from the previous row remains.
        fake = FakeAdAdapter::Install();
        r.before(*fake);
        int errors = 0;
        auto listener = std::make_shared<AdShowListener>();
        listener->onErrorListener = [&](const std::string&, const std::string&) { ++errors; };
        // Both shows get the same listener, so a row that ends in errors is heard twice, once for
        // each kind of ad.
        ads->ShowRewardBasedVideoWithKey(listener, "Card");
        ads->ShowInterstitialWithKey(listener, "Pass");
        // One step per row is enough, because the rewarded and interstitial counts are stored
        // under separate keys and each goes up by one.
        ++shows;
        if (r.end) {
            // Checked only where the test ends the shows itself; with nothing ready the flags are
            // already cleared when the request returns.
            EXPECT_TRUE(ads->isShowReward && ads->isShowInterstitial) << "while they show";
            r.end(*fake);
        }
        EXPECT_FALSE(ads->isShowReward);
        EXPECT_FALSE(ads->isShowInterstitial);
        EXPECT_EQ(errors, r.error ? 2 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("RewardShowCount"), shows) << "counted also when nothing showed";
        EXPECT_EQ(PlayerPrefs::GetInt("InterstitialShowCount"), shows);
    }
    // One request per row, including the row where nothing was ready: the request is reported, not
    // its success.
    EXPECT_EQ(tracker->Count("RewardVideo_ReqeustShow"), 4);
    EXPECT_EQ(tracker->Count("Interstitial_RequestShow"), 4);
    // A null listener is accepted, and the image interstitial has a count and an event of its own.
    ads->ShowImageInterstitialWithKey(nullptr, "x");
    EXPECT_EQ(PlayerPrefs::GetInt("ImageInterstitialShowCount"), 1);
    EXPECT_EQ(tracker->Count("ImageInterstitial_RequestShow"), 1);

    // Without an adapter the caller hears it and nothing else happens.
    ads->adAdapterInstance.reset();
    int errors = 0;
    auto listener = std::make_shared<AdShowListener>();
    listener->onErrorListener = [&](const std::string&, const std::string&) { ++errors; };
    ads->ShowRewardBasedVideoWithKey(listener, "Card");
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(ads->isShowReward);
    // Still 4 from the table: without an adapter the request is refused before it is counted.
    EXPECT_EQ(PlayerPrefs::GetInt("RewardShowCount"), shows);
}

// The manager hooks into a copy of the listener. If it changed the caller's object, the second
// show would wrap callbacks already wrapped, and its close would run the hook twice, giving 3
// hooks in all instead of 2.
TEST_F(AdManagerTest, AListenerUsedTwiceIsWrappedOncePerShow) {
    int hooks = 0, heard = 0;
    ads->SetRewardCloseAction([&] { ++hooks; });
    auto listener = std::make_shared<AdShowListener>();
    listener->onCloseListener = [&](const std::string&, VeskGames::ad::AdInfo*) { ++heard; };
    ads->ShowRewardBasedVideoWithKey(listener, "Card");
    ads->ShowRewardBasedVideoWithKey(listener, "Card");
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(hooks, 2) << "one close, one pass through the close handler";
    // Called directly, the listener reaches only the caller's callback, so the hook count stays
    // where it was.
    listener->onClose("direct", nullptr);
    EXPECT_EQ(hooks, 2) << "the caller's own listener is left as it was";
}

// Two callbacks throw on purpose here. Neither exception may escape the show call or keep the
// later steps of the close from running.
TEST_F(AdManagerTest, ACloseWithoutAdInfoStillRunsTheHandlerTheHooksAndThePreload) {
    config->preloadAdAfterClose = true;
    config->OpenRedTimes = 1;
    AppConfig* app = AppConfig::Instance();  // the test's reset forgets the change
    ASSERT_TRUE(app);
    app->trackingIOKey = "io-key";
    RewardAdCloseHandler::isInit = true;
    // The close handler keeps its own configuration pointer beside the manager's; both must point
    // at this object for OpenRedTimes to count.
    RewardAdCloseHandler::Instance()->gameConfig = config;
    // The stored count already equals OpenRedTimes, so this close can give the registration signal
    // although, having no AdInfo, it does not raise the count.
    PlayerPrefs::SetInt("OpenRewardAdTimes", 1);

    std::vector<std::string> order;
    ads->SetRewardShowAction([&] { order.push_back("show hook"); });
    ads->SetRewardCloseAction([&] { order.push_back("close hook"); });
    ads->SetRewardCloseAction([&] { throw std::runtime_error("hook fails"); });
    auto listener = std::make_shared<AdShowListener>();
    listener->onCloseListener = [&](const std::string&, VeskGames::ad::AdInfo* info) {
        // Recorded before the throw, so the order list shows that the callback was reached.
        order.push_back(info ? "close with info" : "close");
        throw std::runtime_error("the caller's callback fails");
    };
    ads->ShowRewardBasedVideoWithKey(listener, "Card");
    // The show hook comes first, then the caller's own close callback, then the close hooks. The
    // second close hook leaves only its log line.
    EXPECT_EQ(order, (std::vector<std::string>{"show hook", "close", "close hook"}));
    EXPECT_EQ(PlayerPrefs::GetInt("TrackingRegister"), 1) << "the close handler ran: the registration signal";
    EXPECT_TRUE(Logged("tracking Register:"));
    EXPECT_EQ(PlayerPrefs::GetInt("OpenRewardAdTimes"), 1) << "no AdInfo, no count";
    EXPECT_TRUE(Logged("the caller's callback fails"));
    EXPECT_TRUE(Logged("hook fails"));
    EXPECT_TRUE(Logged("preload after close!"));
    EXPECT_EQ(fake->Called("preloadRewardVideoAd"), 1);
    EXPECT_FALSE(ads->isShowReward);
}

// Interval 2 loads at 0, 2 and 4 seconds, which makes 3 within the 5 seconds; 0 and -1 both mean a
// single load.
TEST_F(AdManagerTest, EachPreloadRoutineLoadsEveryIntervalOrOnce) {
    struct Row {
        int interval;
        int loadsAfter5s;
    } rows[] = {{0, 1}, {-1, 1}, {2, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.interval);
        fake = FakeAdAdapter::Install();
        config->adLoadInterval = r.interval;
        ads->preloadAd();
        // No frame has run yet, so the routines do their first load as soon as they are started.
        EXPECT_EQ(fake->calls.front(), "preloadInterstitialAd") << "the interstitial routine first";
        Frames(300);
        EXPECT_EQ(fake->Called("preloadRewardVideoAd"), r.loadsAfter5s);
        EXPECT_EQ(fake->Called("preloadInterstitialAd"), r.loadsAfter5s);
        EXPECT_EQ(fake->Called("preloadImageInterstitialAd"), r.loadsAfter5s);
        // A repeating routine would otherwise run on into the next row and load through that row's
        // fake.
        ads->StopAllCoroutines();
    }
    // One manual pass only when manual loading is on.
    fake = FakeAdAdapter::Install();
    // Manual loading is off in the default configuration, so this first call must reach no adapter
    // method.
    ads->preloadADIngoreReady();
    EXPECT_TRUE(fake->calls.empty());
    config->openManualADLoad = true;
    ads->preloadADIngoreReady();
    // The manual pass loads the rewarded video first, the reverse of the periodic start.
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"preloadRewardVideoAd", "preloadInterstitialAd",
                                                     "preloadImageInterstitialAd"}));
    EXPECT_TRUE(Logged("doPreloadReward isIgnoreReady"));
}

// The splash at start and on re-entry: the host tells the listener that
// the app came back, and the minute gate keeps splashes apart.
TEST_F(AdManagerTest, SplashesComeAtStartAndOnReentryAtMostEveryReenterAdTime) {
    ASSERT_TRUE(StartHost());
    tracker = testsupport::RecordingTracker::Install();
    // InitAd keeps an adapter it finds in place, so the fixture's fake has to go before the probe
    // can be built.
    ads->adAdapterInstance.reset();
    auto probe = FakeAdAdapter::With({});
    // The adID "probe" is looked up as "ProbeAdAdapter". The factory hands out the one captured
    // object, so the test can count its calls.
    VeskGames::ad::AdAdapterRegistry::Register("ProbeAdAdapter", [probe] { return probe; });
    AdConfig c;
    c.adID = "probe";
    c.enableSplash = true;
    ads->InitAd(std::vector<AdConfig>{c}, config);
    EXPECT_EQ(probe->Called("showSplash"), 1) << "the first one of a run always shows";
    EXPECT_TRUE(ads->isFirstShowSplash);
    Frames(2);  // the re-entry component starts and registers its listener

    // Focus must be lost before it is regained to count as a return; the frames let the host pass
    // the change on to the listener.
    auto reenter = [&] {
        engine::Engine::SetFocus(false);
        engine::Engine::SetFocus(true);
        Frames(3);
    };
    reenter();
    EXPECT_TRUE(Logged("SplashApplicationStateListener onForeground"));
    EXPECT_EQ(probe->Called("showSplash"), 1) << "less than ReenterAdTime minutes later";
    // 179,999 ms after the first splash is still too early. One millisecond more makes exactly 3
    // minutes, which is enough: the limit is inclusive.
    clockMs += 3 * 60'000 - 1;
    reenter();
    EXPECT_EQ(probe->Called("showSplash"), 1);
    clockMs += 1;
    reenter();
    EXPECT_EQ(probe->Called("showSplash"), 2);
    Frames(3);
    // One line for each of the three returns so far, and none from the extra frames.
    EXPECT_EQ(CountLogged("SplashApplicationStateListener onForeground"), 3) << "only when it came back";
    EXPECT_EQ(probe->Called("showSplash"), 2);

    // The downloaded configuration, once it has come, sets the gap.
    auto remote = std::make_shared<DefaultGameConfig>();
    remote->ReenterAdTime = 10;
    VeskGames::Config::GameConfigHelper::SetGameConfig(remote);
    clockMs += 3 * 60'000;
    reenter();
    EXPECT_EQ(probe->Called("showSplash"), 2) << "10 minutes now, not the first configuration's 3";
    // 3 + 7 minutes make 10 since the last splash shown. A refused return must not restart the
    // gap, or only 7 minutes would have passed here.
    clockMs += 7 * 60'000;
    reenter();
    EXPECT_EQ(probe->Called("showSplash"), 3);
    // The helper holds this configuration statically, so it would outlast the test if it were not
    // cleared.
    VeskGames::Config::GameConfigHelper::SetGameConfig(nullptr);
}

TEST_F(AdManagerTest, TheStartingConfigurationIsStoredWholeForTheNextStart) {
    ads->adAdapterInstance.reset();
    auto probe = FakeAdAdapter::With({});
    VeskGames::ad::AdAdapterRegistry::Register("ProbeAdAdapter", [probe] { return probe; });
    AdConfig c;
    c.adID = "probe";
    c.enableBanner = true;
    c.testDevices = "dev-1";  // read by nothing, stored all the same
    c.percentWeight = 7;
    c.app_id = "app";
    // Stands for a banner asked for before any adapter existed; InitAd has to make up for it once
    // the adapter is built.
    ads->needShowBanner = true;
    // Only the first entry is stored for the next start, which is why the values read back below
    // are those of c.
    ads->InitAd(std::vector<AdConfig>{c, AdConfig{}}, config);
    // The manager holds the combinator, not the probe, and a combinator has no single network
    // configuration to return.
    EXPECT_EQ(ads->adAdapterInstance ? ads->adAdapterInstance->getConfig() : nullptr, nullptr) << "the composite";
    EXPECT_EQ(probe->Called("showBannerAd"), 1) << "the banner wanted before";
    EXPECT_EQ(probe->Called("showSplash"), 0);
    const auto stored = nlohmann::json::parse(PlayerPrefs::GetString("ADManagerConfig"));
    // Unset fields are written too, so the number depends on the type and not on the values;
    // storing another field of AdConfig means raising it.
    EXPECT_EQ(stored.size(), 37u) << "every field";
    EXPECT_EQ(stored["testDevices"], "dev-1");
    EXPECT_EQ(stored["serverReward"], true);
    // An unset optional keeps its key with a null value instead of being left out.
    EXPECT_TRUE(stored["subAdID"].is_null());
    const auto loaded = AdManager::LoadPlayerPrefsConfig();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->percentWeight, 7);
    EXPECT_EQ(*loaded->app_id, "app");

    ads->InitAd(std::vector<AdConfig>{AdConfig{}}, config);
    EXPECT_TRUE(Logged("the ad networks were started already"));

    // The first text is not JSON at all; the second parses but is an array where an object is
    // needed. Both give no configuration and one log line each.
    for (const char* broken : {"{not json", "[1, 2]"}) {
        PlayerPrefs::SetString("ADManagerConfig", broken);
        EXPECT_FALSE(AdManager::LoadPlayerPrefsConfig()) << broken;
    }
    EXPECT_EQ(CountLogged("解析本地广告配置出错"), 2);
}

// With no first network there is nothing to remember, so the key stays absent and the next
// PreProcess falls back to the shipped configuration.
TEST_F(AdManagerTest, AnEmptyListStoresNothingAndKeepsTheAdapter) {
    ads->adAdapterInstance.reset();
    ads->InitAd(std::vector<AdConfig>{}, config);
    EXPECT_TRUE(ads->adAdapterInstance) << "the factory's adapter, with no networks";
    EXPECT_FALSE(ads->firstAdConfig);
    EXPECT_FALSE(PlayerPrefs::HasKey("ADManagerConfig"));
}

TEST_F(AdManagerTest, TheAppConfigurationPicksTheCombinator) {
    AppConfig* app = AppConfig::Instance();  // the test's reset forgets the changes
    ASSERT_TRUE(app);
    // Load type 0 leaves the choice to isPercentADChose; 1 takes the percent adapter even with the
    // flag off, and 2 takes the composite even with it on.
    struct Row {
        int loadType;
        bool percentChose;
        bool expectPercent;
    } rows[] = {{0, false, false}, {0, true, true}, {1, false, true}, {2, true, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.loadType << " " << r.percentChose);
        app->adLoadTypeEnum = r.loadType;
        app->isPercentADChose = r.percentChose;
        // Without this the second row would keep the first row's combinator, since InitAd builds
        // one only when there is none.
        ads->adAdapterInstance.reset();
        AdConfig c;
        c.adID = "debug";
        ads->InitAd(std::vector<AdConfig>{c}, config);
        auto* chosen = ads->adAdapterInstance.get();
        // Both casts are checked so that a missing adapter fails as well: it is neither type,
        // while each row expects one of them.
        EXPECT_EQ(dynamic_cast<VeskGames::ad::PercentAdAdapter*>(chosen) != nullptr, r.expectPercent);
        EXPECT_EQ(dynamic_cast<VeskGames::ad::CompositeAdAdapter*>(chosen) != nullptr, !r.expectPercent);
        // Routines left running by this start would otherwise carry over into the next row.
        ads->StopAllCoroutines();
    }
}

TEST_F(AdManagerTest, PreProcessOffersTheSplashBeforeTheConfigurationArrives) {
    ads->adAdapterInstance.reset();
    std::vector<std::string> asked;
    // Joined with bars so that both the order of the four arguments and the empty ones can be
    // seen.
    ads->SetPreSplashAction([&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
        asked.push_back(a + "|" + b + "|" + c + "|" + d);
    });
    // Nothing stored: the first network of the shipped configuration.
    ads->PreProcess();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "max-splash-1|||");
    ads->PreProcess();
    EXPECT_EQ(asked.size(), 1u) << "once per run";

    // This flag is what limits PreProcess to one splash per run; clearing it stands for a new
    // start.
    ads->isFirstShowSplash = false;
    AdConfig stored;
    stored.enableSplash = true;
    stored.splashID = "s";
    stored.app_id = "a";
    stored.slot_id = "l";
    stored.adsourceId = "src";
    AdManager::SaveConfig(stored);
    ads->PreProcess();
    EXPECT_EQ(asked.back(), "s|a|l|src");
    ads->isFirstShowSplash = false;
    // The flag has just been cleared again, so only the adapter can be what holds the splash back.
    ads->adAdapterInstance = fake;
    ads->PreProcess();
    EXPECT_EQ(asked.size(), 2u) << "with an adapter the run's own splash comes from InitAd";
}

// The slot sits two levels below the canvas and no canvas is passed, so the manager has to walk up
// through the panel to find it.
TEST_F(AdManagerTest, TheNativeAdIsPlacedOverARectangleOfTheUI) {
    engine::GameObject* root = engine::GameObject::Create("Ui");
    root->AddComponent<engine::ui::Canvas>();
    root->AddComponent<engine::ui::CanvasScaler>();
    engine::GameObject* panel = engine::GameObject::Create("panel");
    panel->transform()->SetParent(root->transform(), false);
    engine::GameObject* slot = engine::GameObject::Create("slot");
    slot->transform()->SetParent(panel->transform(), false);
    slot->transform()->sizeDelta = {900, 600};
    slot->transform()->anchoredPosition = {0, 300};
    // No frame runs in this test, so the layout is forced here; the placement is computed from the
    // laid-out rectangles.
    engine::ui::Canvas::ForceUpdateCanvases();

    ads->showNative(slot->transform(), 4, 2, "Cash", nullptr);
    EXPECT_TRUE(ads->isShowingNative);
    ASSERT_EQ(fake->lastNative.size(), 4u);
    // 1080 x 1920 at scale 1: the slot's centre 300 above the middle, so its
    // top is 1920 - 1260 - 300 = 360 from the top; the template (900 x 750,
    // centred, 300 below the middle) gives the width, height and left edge.
    EXPECT_EQ(fake->lastNative, (std::vector<float>{90 + 4, 360 + 4, 900 - 4, 750 - 4}));
    // The log shows the rectangle before the bound is applied.
    EXPECT_TRUE(Logged(">>>>>top360>>>>>left90>>>>>width900>>>>>height750"));
    ads->hideNative();
    EXPECT_FALSE(ads->isShowingNative);
    // Hiding forgets nothing: the last rectangle, bound, style and position are kept, so the ad
    // can be shown again without arguments.
    ads->showLastNative();
    EXPECT_EQ(fake->Called("showNative"), 2);
    EXPECT_EQ(fake->Called("hideNative"), 1);
}

}  // namespace

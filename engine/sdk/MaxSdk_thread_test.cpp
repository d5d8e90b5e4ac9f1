// The ad SDK stand-in as its adapter meets it: events on the SDK's own
// thread, fills by the profile's settings, and the ads on screen pressed by
// path as a player would.
#include "engine/sdk/MaxSdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/DesktopHostTest.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::input::TestInput;
using engine::sdk::MaxAdInfo;
using engine::sdk::MaxErrorInfo;
using engine::sdk::MaxReward;
using engine::sdk::MaxSdk;
using engine::sdk::MaxSdkCallbacks;

// Shared by the rewarded tests; expected lines that spell out "rewarded-unit" must match this
// value.
constexpr const char* kRewarded = "rewarded-unit";

// Record turns the SDK's events into text lines in `events`, and the tests wait for those lines or
// compare them. The ASSERT macros in StartSdk and LoadRewarded leave only the helper, so a test
// goes on after a failed setup step.
class MaxSdkTest : public testsupport::DesktopHostTest {
protected:
    // Starts the host with `ads` as the profile's "ads" object, on the
    // frames' clock unless `wallClock`, and initialises the SDK.
    void StartSdk(const std::string& ads = "{}", bool wallClock = false) {
        // With the default argument the profile reads {"screenDensity": 3, "ads": {}}. The density
        // of 3 pixels to a point is what the banner and MREC positions below are worked out from.
        ASSERT_TRUE(StartHost(R"({"screenDensity": 3, "ads": )" + ads + "}"));
        MaxSdk::SetClock(wallClock ? MaxSdk::Clock::Wall : MaxSdk::Clock::Frames);
        // Handlers are added after the host starts and once per start: Engine::Reset drops them,
        // so a test that resets and calls StartSdk again still gets one line per event.
        Record();
        MaxSdk::SetSdkKey("test-key");
        MaxSdk::InitializeSdk();
        if (wallClock) {
            // On the wall clock the latency is not counted in frames, so the pending event is
            // waited for here before the frames below run.
            ASSERT_TRUE(MaxSdk::Flush());
        }
        ASSERT_TRUE(Engine::RunUntil([] { return MaxSdk::IsInitialized(); }, 600));
        Frames(1);
        // A test may call StartSdk several times, so lines left by the previous run must go or
        // they would satisfy the next wait.
        events.clear();
    }

    // Every event as "Rewarded.OnAdLoadedEvent unit [code]", in the order
    // they reach the main thread (the way an adapter hands them on).
    void Record() {
        // One generic lambda serves events with different argument lists: the unit id comes first
        // and the rest arrive as a pack. Only an error or a reward adds text, so a failed show
        // gives "Rewarded.DisplayFailed rewarded-unit -24" and a plain ad event just its name and
        // unit.
        auto add = [this](auto& event, std::string name) {
            event.Add([this, name](const std::string& unit, const auto&... rest) {
                std::string line = name + " " + unit;
                auto more = [&line](const auto& arg) {
                    using A = std::decay_t<decltype(arg)>;
                    if constexpr (std::is_same_v<A, MaxErrorInfo>) line += " " + std::to_string(int(arg.code));
                    if constexpr (std::is_same_v<A, MaxReward>) line += " " + arg.ToString();
                };
                (more(rest), ...);
                // The line is copied into the post because the handler's own string is gone by the
                // time the main thread runs it. Since `events` changes only there, it needs no
                // lock.
                Engine::Post([this, line] { events.push_back(line); });
            });
        };
        using C = MaxSdkCallbacks;
        // Only the events registered here leave a line. Waiting for another one, such as a failed
        // interstitial load or an expanded banner, would run out of frames.
        add(C::Rewarded::OnAdLoadedEvent, "Rewarded.Loaded");
        add(C::Rewarded::OnAdLoadFailedEvent, "Rewarded.LoadFailed");
        add(C::Rewarded::OnAdDisplayedEvent, "Rewarded.Displayed");
        add(C::Rewarded::OnAdDisplayFailedEvent, "Rewarded.DisplayFailed");
        add(C::Rewarded::OnAdClickedEvent, "Rewarded.Clicked");
        add(C::Rewarded::OnAdRevenuePaidEvent, "Rewarded.RevenuePaid");
        add(C::Rewarded::OnAdReceivedRewardEvent, "Rewarded.Reward");
        add(C::Rewarded::OnAdHiddenEvent, "Rewarded.Hidden");
        add(C::Interstitial::OnAdLoadedEvent, "Interstitial.Loaded");
        add(C::Interstitial::OnAdDisplayedEvent, "Interstitial.Displayed");
        add(C::Interstitial::OnAdHiddenEvent, "Interstitial.Hidden");
        add(C::Banner::OnAdLoadedEvent, "Banner.Loaded");
        add(C::Banner::OnAdLoadFailedEvent, "Banner.LoadFailed");
        add(C::Banner::OnAdRevenuePaidEvent, "Banner.RevenuePaid");
        add(C::Banner::OnAdClickedEvent, "Banner.Clicked");
        add(C::MRec::OnAdLoadedEvent, "MRec.Loaded");
        add(C::MRec::OnAdRevenuePaidEvent, "MRec.RevenuePaid");
    }

    // Compares whole lines, so "Rewarded.LoadFailed u -1" is not met by "Rewarded.LoadFailed u
    // -1001".
    bool Saw(const std::string& line) const { return std::find(events.begin(), events.end(), line) != events.end(); }
    // Looks at everything recorded so far, so a line from an earlier step ends the wait at once;
    // clear `events` first when the same event is expected again. At 60 frames a second the
    // default limit is 10 seconds.
    bool RunUntilSeen(const std::string& line, int frames = 600) {
        return Engine::RunUntil([&] { return Saw(line); }, frames);
    }
    void LoadRewarded() {
        MaxSdk::LoadRewardedAd(kRewarded);
        ASSERT_TRUE(RunUntilSeen(std::string("Rewarded.Loaded ") + kRewarded));
        // Clearing the load's line lets a test compare the complete list of events that its show
        // produces.
        events.clear();
    }
    // False both for a missing object and for one that is switched off itself or through a parent,
    // so checking "AdOverlay" covers everything under it.
    static bool Active(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        return go && go->activeInHierarchy();
    }

    std::vector<std::string> events;  // main thread
};

TEST_F(MaxSdkTest, LoadsFinishOnTheEventThreadAndReachTheGameOnlyThroughThePost) {
    // Long enough that the checks right after the call come first.
    StartSdk(R"({"latencyMs": 200})", /*wallClock=*/true);
    // The handler writes these two on the SDK's thread while the test reads them on the main
    // thread, hence the atomics. `delivered` is set by the posted work on the main thread and can
    // be a plain bool.
    std::atomic<bool> raised{false}, offMain{false};
    bool delivered = false;
    const std::thread::id main = std::this_thread::get_id();
    MaxSdkCallbacks::Rewarded::OnAdLoadedEvent.Add([&](const std::string& unit, const MaxAdInfo& info) {
        offMain = std::this_thread::get_id() != main;
        EXPECT_EQ(unit, kRewarded);
        EXPECT_EQ(info.adFormat, "REWARDED");
        raised = true;
        Engine::Post([&delivered] { delivered = true; });
    });

    MaxSdk::LoadRewardedAd(kRewarded);
    EXPECT_FALSE(raised) << "never inside the call";
    EXPECT_FALSE(MaxSdk::IsRewardedAdReady(kRewarded));
    // After Flush the event has been raised, but no frame has run, so the posted work is still
    // queued. That gap is what lets the test see `raised` true and `delivered` false.
    ASSERT_TRUE(MaxSdk::Flush());
    EXPECT_TRUE(raised);
    EXPECT_TRUE(offMain) << "raised on the SDK's thread";
    EXPECT_TRUE(MaxSdk::IsRewardedAdReady(kRewarded));
    EXPECT_FALSE(delivered) << "the listener waits for the main thread";
    Frames(1);
    EXPECT_TRUE(delivered);
}

TEST_F(MaxSdkTest, TheFramesClockCountsTheLatencyInFrames) {
    StartSdk(R"({"latencyMs": 500})");
    MaxSdk::LoadRewardedAd(kRewarded);
    // At 60 frames a second 29 frames are 0.483 s, just short of the 500 ms latency; the 30th
    // reaches it.
    Frames(29);  // 0.48 s
    EXPECT_FALSE(MaxSdk::IsRewardedAdReady(kRewarded));
    Frames(1);
    EXPECT_TRUE(MaxSdk::IsRewardedAdReady(kRewarded)) << "raised at the start of the frame that reaches 0.5 s";
    EXPECT_FALSE(Saw(std::string("Rewarded.Loaded ") + kRewarded));
    // The handler's post is run by the next frame, so the unit is ready at frame 30 and the
    // recorded line appears at frame 31.
    Frames(1);
    EXPECT_TRUE(Saw(std::string("Rewarded.Loaded ") + kRewarded));
}

TEST_F(MaxSdkTest, FailedLoadsCarryTheirErrorCodes) {
    // A rate of 0 or 1 makes the outcome certain whatever the seed. The third case sets both kinds
    // of failure and expects -1009 rather than 204, which shows that the error is drawn before the
    // fill.
    struct Case {
        const char* ads;
        std::string expected;
    } cases[] = {
        {R"({"fillRate": 0})", "Rewarded.LoadFailed u 204"},
        {R"({"errorRate": 1, "errorCodes": [-1001]})", "Rewarded.LoadFailed u -1001"},
        {R"({"fillRate": 0, "errorRate": 1, "errorCodes": [-1009]})", "Rewarded.LoadFailed u -1009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        StartSdk(c.ads);
        MaxSdk::LoadRewardedAd("u");
        EXPECT_TRUE(RunUntilSeen(c.expected)) << (events.empty() ? "" : events.back());
        EXPECT_FALSE(MaxSdk::IsRewardedAdReady("u"));
        // Ends this case's host and removes its handlers, so the next StartSdk begins afresh with
        // its own settings.
        Engine::Reset();
    }
    // Before InitializeSdk nothing fills.
    ASSERT_TRUE(StartHost());
    // StartSdk is bypassed because it would initialise the SDK, so the clock and the recorder are
    // set up by hand. The expected -1 is MaxErrorCode::Unspecified.
    MaxSdk::SetClock(MaxSdk::Clock::Frames);
    Record();
    MaxSdk::LoadRewardedAd("u");
    EXPECT_TRUE(RunUntilSeen("Rewarded.LoadFailed u -1"));
}

TEST_F(MaxSdkTest, TheSameSeedGivesTheSameFills) {
    // Each filled ad is used up by a failed show, so every load draws anew.
    auto pattern = [this](int seed) {
        // A display fail rate of 1 makes each show fail and use up its ad, and a latency of 0
        // brings each event within a few frames.
        StartSdk(R"({"fillRate": 0.5, "displayFailRate": 1, "latencyMs": 0, "seed": )" + std::to_string(seed) + "}");
        std::string out;
        // Waits for one more event of whatever kind. It relies on each load and each failed show
        // recording exactly one line, and on no frame running between the call and the count taken
        // here.
        auto next = [this] {
            const size_t before = events.size();
            EXPECT_TRUE(Engine::RunUntil([&] { return events.size() > before; }, 10));
        };
        for (int i = 0; i < 24; ++i) {
            MaxSdk::LoadRewardedAd("u");
            next();
            const bool filled = MaxSdk::IsRewardedAdReady("u");
            out += filled ? 'F' : '-';
            // After a failed load there is no ad to use up, so the next load can draw at once.
            if (!filled) continue;
            MaxSdk::ShowRewardedAd("u");
            next();
        }
        Engine::Reset();
        return out;
    };
    const std::string first = pattern(7);
    // Both outcomes must occur among the 24 loads; a string of only fills or only failures would
    // make the seed comparisons below say little.
    EXPECT_NE(first.find('F'), std::string::npos) << first;
    EXPECT_NE(first.find('-'), std::string::npos) << first;
    EXPECT_EQ(pattern(7), first);
    EXPECT_NE(pattern(8), first);
}

TEST_F(MaxSdkTest, ARewardedVideoEarnsItsRewardOnlyAfterTheCountdown) {
    StartSdk(R"({"countdownSeconds": 3})");
    LoadRewarded();
    MaxSdk::ShowRewardedAd(kRewarded, "claim");
    EXPECT_FALSE(MaxSdk::IsRewardedAdReady(kRewarded)) << "a shown ad is used up";
    Frames(2);
    EXPECT_TRUE(Active("AdOverlay/Rewarded"));
    // The pointer is kept across the whole test, so the text is read from the same component
    // before, during and after the question.
    auto* countdown = GameObject::Find("AdOverlay/Rewarded/countdown")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(countdown->text, "Reward in 3 s");

    // Early: the question, then No resumes.
    Frames(60);
    // About 62 frames, or 1.03 s, of the 3 s have played; the 1.97 s left reads as 2.
    EXPECT_EQ(countdown->text, "Reward in 2 s");
    ASSERT_TRUE(TestInput::Click("AdOverlay/Rewarded/close"));
    EXPECT_TRUE(Active("AdOverlay/Rewarded/confirm"));
    // Two seconds would use up the 1.97 s left if the countdown ran on, so an unchanged text
    // proves the pause.
    Frames(120);
    EXPECT_EQ(countdown->text, "Reward in 2 s") << "the countdown waits while the question is open";
    ASSERT_TRUE(TestInput::Click("AdOverlay/Rewarded/confirm/no"));
    EXPECT_FALSE(Active("AdOverlay/Rewarded/confirm"));
    // 125 frames are 2.08 s, a little more than the time left.
    Frames(125);
    EXPECT_EQ(countdown->text, "Reward earned");
    ASSERT_TRUE(TestInput::Click("AdOverlay/Rewarded/cta"));
    // With the reward earned, close ends the ad directly, without the question asked earlier.
    ASSERT_TRUE(TestInput::Click("AdOverlay/Rewarded/close"));
    EXPECT_FALSE(Active("AdOverlay")) << "nothing else shows";
    Frames(3);
    // The full list is compared, so an extra, missing or reordered event fails the test. The click
    // comes before the reward because the ad's button was pressed before closing.
    const std::vector<std::string> expected = {
        "Rewarded.Displayed rewarded-unit", "Rewarded.RevenuePaid rewarded-unit", "Rewarded.Clicked rewarded-unit",
        "Rewarded.Reward rewarded-unit Reward: 10 coins", "Rewarded.Hidden rewarded-unit"};
    EXPECT_EQ(events, expected);

    // The journal has the calls, what the player did and the events.
    std::vector<std::string> journal;
    // Shortens each MaxSdk entry to its kind plus its method, or its action when it has no method,
    // such as "sdkView closed".
    for (const auto& line : JournalLines())
        if (line.value("sdk", "") == "MaxSdk")
            journal.push_back(line["kind"].get<std::string>() + " " +
                              line.value("method", line.value("action", std::string())));
    // An entry that is not found gets the journal's size as its position, which is larger than any
    // real one.
    auto at = [&](const std::string& entry) {
        return std::find(journal.begin(), journal.end(), entry) - journal.begin();
    };
    EXPECT_LT(at("sdk ShowRewardedAd"), at("sdkCallback Rewarded.OnAdDisplayedEvent"));
    EXPECT_LT(at("sdkView closed"), at("sdkCallback Rewarded.OnAdReceivedRewardEvent"));
    EXPECT_LT(at("sdkCallback Rewarded.OnAdReceivedRewardEvent"), at("sdkCallback Rewarded.OnAdHiddenEvent"));
    // Closes the chain: closed < reward < hidden < size can hold only if all three entries exist.
    EXPECT_LT(at("sdkCallback Rewarded.OnAdHiddenEvent"), long(journal.size()));
    for (const auto& line : JournalLines())
        if (line.value("method", "") == "Rewarded.OnAdRevenuePaidEvent") {
            // The placement comes from the show call above, while the revenue and network name are
            // the defaults of MaxSdkSettings.
            EXPECT_EQ(line["adInfo"]["placement"], "claim");
            EXPECT_DOUBLE_EQ(line["adInfo"]["revenue"].get<double>(), 0.012);
            EXPECT_EQ(line["adInfo"]["networkName"], "Desktop Demo Network");
        }
}

TEST_F(MaxSdkTest, ClosingARewardedVideoEarlyAsksAndGrantsNothing) {
    StartSdk();
    LoadRewarded();
    MaxSdk::ShowRewardedAd(kRewarded);
    Frames(2);
    // Escape is the back key: it presses close.
    TestInput::PressKey(engine::input::KeyCode::Escape);
    EXPECT_TRUE(Active("AdOverlay/Rewarded/confirm"));
    ASSERT_TRUE(TestInput::Click("AdOverlay/Rewarded/confirm/yes"));
    // 400 frames are 6.7 s, longer than the default countdown of 5 s, so a reward that was merely
    // late would have shown up.
    Frames(400);
    EXPECT_TRUE(Saw("Rewarded.Hidden rewarded-unit"));
    EXPECT_FALSE(Saw("Rewarded.Reward rewarded-unit Reward: 10 coins"));
    EXPECT_FALSE(Active("AdOverlay"));
    LoadRewarded();
    EXPECT_TRUE(MaxSdk::IsRewardedAdReady(kRewarded)) << "the unit loads again";
}

TEST_F(MaxSdkTest, ShowsThatCannotDisplayReportItAndLeaveTheScreenAlone) {
    StartSdk();
    MaxSdk::ShowRewardedAd(kRewarded);
    // -24 is FullscreenAdNotReady: nothing has been loaded for this unit yet.
    EXPECT_TRUE(RunUntilSeen("Rewarded.DisplayFailed rewarded-unit -24")) << "not loaded";

    LoadRewarded();
    MaxSdk::LoadInterstitial("inter");
    ASSERT_TRUE(RunUntilSeen("Interstitial.Loaded inter"));
    MaxSdk::ShowInterstitial("inter");
    MaxSdk::ShowRewardedAd(kRewarded);
    EXPECT_TRUE(RunUntilSeen("Rewarded.DisplayFailed rewarded-unit -23")) << "one full-screen ad at a time";
    // A show refused with -23 keeps the loaded ad, unlike the -4205 failure below, which uses it
    // up. The last part of the test depends on this ad still being ready.
    EXPECT_TRUE(MaxSdk::IsRewardedAdReady(kRewarded));
    // The interstitial's close shows after its delay.
    EXPECT_FALSE(Active("AdOverlay/Interstitial/close"));
    // The close button appears after the default 2 s, which is 120 frames; the extra frames leave
    // a margin.
    Frames(125);
    ASSERT_TRUE(TestInput::Click("AdOverlay/Interstitial/close"));
    EXPECT_TRUE(RunUntilSeen("Interstitial.Hidden inter"));

    auto s = MaxSdk::settings();
    s.displayFailRate = 1;
    // The changed copy takes effect only through Configure, and the ad loaded earlier is then
    // shown under the new fail rate.
    MaxSdk::Configure(s, 3);
    MaxSdk::ShowRewardedAd(kRewarded);
    EXPECT_TRUE(RunUntilSeen("Rewarded.DisplayFailed rewarded-unit -4205"));
    EXPECT_FALSE(MaxSdk::IsRewardedAdReady(kRewarded)) << "the failed ad is used up";
    EXPECT_FALSE(Active("AdOverlay"));
    EXPECT_FALSE(Saw("Rewarded.Displayed rewarded-unit"));
}

TEST_F(MaxSdkTest, AFullScreenAdTakesEveryInputFromTheGame) {
    StartSdk();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::GraphicRaycaster>();
    GameObject* play = GameObject::Create("play", canvas->transform());
    play->transform()->sizeDelta = {400, 400};
    play->AddComponent<engine::ui::Image>();
    int pressed = 0;
    play->AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++pressed; });
    // Proves that the button can be pressed before any ad is up, so the refused click later can
    // only come from the ad.
    ASSERT_TRUE(TestInput::Click("Canvas/play"));
    EXPECT_EQ(pressed, 1);

    LoadRewarded();
    MaxSdk::ShowRewardedAd(kRewarded);
    Frames(1);
    EXPECT_FALSE(TestInput::Click("Canvas/play"));
    bool gameSawKey = false;
    TestInput::PressKey(engine::input::KeyCode::Return);
    // Read straight after the press, before more frames pass. The same read after the ad has
    // closed expects true, which shows that the method does see a key when no ad is up.
    gameSawKey = engine::input::Input::GetKeyDown(engine::input::KeyCode::Return);
    Frames(3);
    EXPECT_EQ(pressed, 1) << "the tap went to the ad";
    EXPECT_FALSE(gameSawKey);

    TestInput::PressKey(engine::input::KeyCode::Escape);
    ASSERT_TRUE(TestInput::Click("AdOverlay/Rewarded/confirm/yes"));
    Frames(2);
    ASSERT_TRUE(TestInput::Click("Canvas/play"));
    TestInput::PressKey(engine::input::KeyCode::Return);
    EXPECT_TRUE(engine::input::Input::GetKeyDown(engine::input::KeyCode::Return));
    // Two presses, one before and one after the ad: the tap made during the ad was dropped, not
    // held back until it closed.
    EXPECT_EQ(pressed, 2);
}

TEST_F(MaxSdkTest, BannerAndMRecShowWhereAskedAndPayOncePerLoad) {
    StartSdk();
    // At density 3 this is a screen of 360 x 640 points.
    engine::Screen::SetResolution(1080, 1920);
    MaxSdk::CreateBanner("banner", MaxSdk::AdViewPosition::BottomCenter);
    ASSERT_TRUE(RunUntilSeen("Banner.Loaded banner"));
    EXPECT_FALSE(Active("AdOverlay")) << "created, not shown";

    MaxSdk::ShowBanner("banner");
    Frames(2);
    ASSERT_TRUE(Active("AdOverlay/Banner/ad"));
    const engine::Vector2 centre = TestInput::ScreenCenterOf(GameObject::Find("AdOverlay/Banner/ad"));
    // 540 is half the width of 1080 pixels; the strip's 50 points are 150 pixels, so its centre
    // lies 75 above the bottom edge.
    EXPECT_NEAR(centre.x, 540, 1);
    EXPECT_NEAR(centre.y, 75, 1) << "50 points high at the bottom (origin bottom left)";
    ASSERT_TRUE(TestInput::Click("AdOverlay/Banner/ad"));
    MaxSdk::HideBanner("banner");
    EXPECT_FALSE(Active("AdOverlay")) << "hidden: the overlay is off and costs a frame nothing";
    MaxSdk::ShowBanner("banner");
    Frames(3);
    EXPECT_TRUE(Active("AdOverlay/Banner"));
    // The banner was shown twice on one load, and only the first showing pays.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Banner.RevenuePaid banner"), 1);
    EXPECT_TRUE(Saw("Banner.Clicked banner"));

    // The MREC's corner in points from the top left: 100 x 200 points.
    MaxSdk::CreateMRec("mrec", 60, 200);
    // Shown before its load has finished; the revenue event then arrives once the ad is there.
    MaxSdk::ShowMRec("mrec");
    ASSERT_TRUE(RunUntilSeen("MRec.RevenuePaid mrec"));
    Frames(1);
    const engine::Vector2 m = TestInput::ScreenCenterOf(GameObject::Find("AdOverlay/MRec"));
    // The view measures 300 x 250 points, so its centre is 150 right of and 125 below the corner:
    // x = 210 * 3 = 630. The y is taken from the top and turned round for the bottom-left origin:
    // 1920 - 325 * 3 = 945.
    EXPECT_NEAR(m.x, (60 + 150) * 3, 1);
    EXPECT_NEAR(m.y, 1920 - (200 + 125) * 3, 1);
    MaxSdk::UpdateMRecPosition("mrec", 60, 300);
    // Moving down by 100 points lowers the centre by 300 pixels, from 945 to 645, and no frame is
    // needed for it.
    EXPECT_NEAR(TestInput::ScreenCenterOf(GameObject::Find("AdOverlay/MRec")).y, 1920 - (300 + 125) * 3, 1);

    MaxSdk::DestroyBanner("banner");
    MaxSdk::HideMRec("mrec");
    // The overlay goes off only when neither view shows, so this checks the destroy and the hide
    // together.
    EXPECT_FALSE(Active("AdOverlay"));
    MaxSdk::ShowBanner("banner");  // destroyed: logged, nothing shows
    Frames(30);
    EXPECT_FALSE(Active("AdOverlay"));
}

TEST_F(MaxSdkTest, ABannerThatFoundNoFillLoadsAgainWhenShown) {
    StartSdk(R"({"fillRate": 0})");
    MaxSdk::CreateBanner("banner", MaxSdk::AdViewPosition::BottomCenter);
    // Full transparency matters to the check below: with no ad and no visible background there is
    // nothing to draw.
    MaxSdk::SetBannerBackgroundColor("banner", engine::Color(0, 0, 0, 0));
    ASSERT_TRUE(RunUntilSeen("Banner.LoadFailed banner 204"));
    auto s = MaxSdk::settings();
    s.fillRate = 1;
    // The new fill rate is set before the show because the show itself starts the second load.
    MaxSdk::Configure(s, 3);
    MaxSdk::ShowBanner("banner");
    EXPECT_FALSE(Active("AdOverlay")) << "a transparent strip without an ad shows nothing";
    // Revenue is paid only for a loaded view on screen, so this one line proves both the new load
    // and the display.
    ASSERT_TRUE(RunUntilSeen("Banner.RevenuePaid banner"));
    EXPECT_TRUE(Active("AdOverlay/Banner/ad"));
}

TEST_F(MaxSdkTest, OutOfRangeSettingsAreLoggedAndReplaced) {
    ASSERT_TRUE(StartHost(R"({"ads": {"fillRate": 1.5, "latencyMs": -3, "countdownSeconds": 2}})"));
    const auto s = MaxSdk::settings();
    EXPECT_EQ(s.fillRate, 1);
    // The default of 250 comes back rather than the nearest allowed value, while the valid
    // countdown of 2 beside it is kept.
    EXPECT_EQ(s.latencyMs, 250);
    EXPECT_EQ(s.countdownSeconds, 2);
    EXPECT_TRUE(Logged("ads.fillRate must be from 0 to 1"));
    EXPECT_TRUE(Logged("ads.latencyMs"));
}

}  // namespace

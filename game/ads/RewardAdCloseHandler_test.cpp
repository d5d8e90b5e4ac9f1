// The rewarded-close ledger, the registration signal and the configured
// conditions, each firing its event once per installation.
#include "game/ads/RewardAdCloseHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/config/AppConfig.h"
#include "game/config/DefaultGameConfig.h"
#include "game/config/GameConfigHelper.h"
#include "tests/support/DesktopHostTest.h"
#include "tests/support/RecordingTracker.h"

namespace {

using engine::PlayerPrefs;
using VeskGames::BuildTools::Config::AppConfig;
using VeskGames::Config::DefaultGameConfig;
using VeskGames::ad::AdInfo;
using VeskGames::ad::RewardAdCloseHandler;

// Runs the handler against real preferences and a clock the tests move. Start() can be called
// again within a test to play a restart: run state is dropped, preferences stay.
class RewardAdCloseHandlerTest : public testsupport::DesktopHostTest {
protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        config = std::make_shared<DefaultGameConfig>();
        // trackIo() dereferences this optional, so it has to be filled before a test uses it.
        config->trackIoConfig.emplace();
        Start();
    }
    // A start of the app: the app configuration (with `trackingIOKey`; the
    // reset forgets the record), the load-time hook, then the configuration.
    void Start() {
        engine::Engine::Reset();
        ReadAppConfig();
        // A new recorder for each start, so events from before a restart are no longer counted.
        tracker = testsupport::RecordingTracker::Install();
        // Has to come before the delivery below, since it makes the subscription that receives it.
        RewardAdCloseHandler::OnLoad();
        VeskGames::Config::GameConfigHelper::onConfigLoadedEvent.Invoke(config);
        // Lets the judgement that the configuration puts off to the next frame run before the test
        // goes on.
        Frames(1);
    }
    void Close(double ecpm, double price) {
        AdInfo info{ecpm, price, "src"};
        RewardAdCloseHandler::Instance()->CloseHandler(&info);
    }
    void ReadAppConfig() {
        AppConfig* app = AppConfig::Instance();
        ASSERT_TRUE(app);
        app->trackingIOKey = trackingIOKey;
        engine::Log::SetEnabled(true);  // the record switches it off without a debug build
    }
    TrackIoConfig& trackIo() { return *config->trackIoConfig; }

    // Read by Start(), so a change takes effect with the next start.
    std::string trackingIOKey = "io-key";
    std::shared_ptr<DefaultGameConfig> config;
    std::shared_ptr<testsupport::RecordingTracker> tracker;
};

TEST_F(RewardAdCloseHandlerTest, TheLedgerCountsClosesWithAPrice) {
    // The clock is in milliseconds, the preference in whole seconds.
    EXPECT_EQ(PlayerPrefs::GetInt("TrackIOFirstTime"), int(clockMs / 1000)) << "the registration time, at load";
    trackIo().RV10Ecpm = 50;
    Close(50, 0.1);  // exactly RV10Ecpm counts as high
    Close(49.99, 0.1);
    RewardAdCloseHandler::Instance()->CloseHandler(nullptr);  // the MAX adapter's close
    EXPECT_EQ(RewardAdCloseHandler::OpenRewardAdTimes(), 2);
    EXPECT_EQ(RewardAdCloseHandler::AdConditionTimes(), 1);
    // Eight more after the two priced closes make ten; the null close in between was not counted.
    for (int i = 0; i < 8; ++i) Close(1, 0.1);
    EXPECT_EQ(RewardAdCloseHandler::OpenRewardAdTimes(), 10);
    EXPECT_NE(RewardAdCloseHandler::Contribution(), 1.0) << "summed as a 32-bit float";
    EXPECT_NEAR(RewardAdCloseHandler::Contribution(), 1.0, 1e-6);
    EXPECT_TRUE(Logged("CheckReYunRewardTenTrack RewardShowCount10====Contribution===="));

    // An hour passes before the restart, so a rewritten registration time would show.
    clockMs += 3'600'000;
    Start();
    EXPECT_EQ(RewardAdCloseHandler::RegisterTime(), int((clockMs - 3'600'000) / 1000)) << "written once";
}

TEST_F(RewardAdCloseHandlerTest, TheRegistrationIsSignalledOnceAfterOpenRedTimesCloses) {
    config->OpenRedTimes = 5;
    // Runs two closes past the threshold to show that the signal comes with the fifth and is not
    // repeated with the sixth and seventh.
    for (int close = 1; close <= 7; ++close) {
        SCOPED_TRACE(close);
        Close(1, 0.01);
        EXPECT_EQ(CountLogged("tracking Register:"), close >= 5 ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("TrackingRegister"), close >= 5 ? 1 : 0);
    }
    // The count must stay at 1, held back by the stored flag alone, as the run state is new.
    Start();
    Close(1, 0.01);
    EXPECT_EQ(CountLogged("tracking Register:"), 1) << "never again, also after a restart";
}

TEST_F(RewardAdCloseHandlerTest, EachConditionFiresItsEventOncePerInstall) {
    PlayerPrefs::SetInt("TrackIOInit", 1);
    // The empty middle entry checks that the third condition keeps number 3 for its flag and its
    // event.
    trackIo().TrackIOEval = std::vector<std::string>{"times >= 2", "", "contribution >= 1.5 and timesLimit >= 0"};
    trackIo().TrackIOEvents = std::vector<std::string>{"Times2", "", "Paid"};
    trackIo().ShuShuEval = std::vector<std::string>{"conditionTimes >= 1"};
    trackIo().ShuShuEvents = std::vector<std::string>{"High1"};
    // The sum runs 1.0, 1.25, 1.5, 6.5. The second close meets times >= 2; the third reaches
    // exactly 1.5 and is the first with a high eCPM, so two events fire in list order. These
    // prices are exact in binary, so rounding cannot miss the 1.5.
    struct Row {
        double ecpm, price;
        std::vector<std::string> fired;  // by this close
    } rows[] = {
        {10, 1.0, {}},
        {10, 0.25, {"Times2"}},
        {60, 0.25, {"Paid", "High1"}},
        {60, 5.0, {}},  // every condition still holds: nothing again
    };
    int close = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(++close);
        // Only events recorded after this point belong to the close under test.
        const size_t before = tracker->events.size();
        Close(r.ecpm, r.price);
        std::vector<std::string> fired;
        for (size_t i = before; i < tracker->events.size(); ++i) fired.push_back(tracker->events[i].name);
        EXPECT_EQ(fired, r.fired);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("RVEventrackIo1"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("RVEventrackIo2")) << "an empty condition is skipped";
    EXPECT_EQ(PlayerPrefs::GetInt("RVEventrackIo3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("RVEvenshushu1"), 1);

    Start();  // the flags survive a restart
    Close(60, 1);
    EXPECT_EQ(tracker->events.size(), 0u);

    // Without TrackIOInit at 1 nothing is evaluated.
    PlayerPrefs::DeleteKey("RVEvenshushu1");
    // The flag was just removed and the condition still holds, so only this switch can keep the
    // event from firing.
    PlayerPrefs::SetInt("TrackIOInit", 0);
    Close(60, 1);
    EXPECT_EQ(tracker->Count("High1"), 0);
}

TEST_F(RewardAdCloseHandlerTest, AConditionWithoutItsEventIsSkippedAloneAndFiresOnceNamed) {
    PlayerPrefs::SetInt("TrackIOInit", 1);
    trackIo().TrackIOEval = std::vector<std::string>{"times >= 1", "times >= 1", "times >= 1"};
    // The second and third conditions are true but have no name, which gives the two logged errors
    // expected below.
    trackIo().TrackIOEvents = std::vector<std::string>{"First"};  // one name for three conditions
    trackIo().ShuShuEval = std::vector<std::string>{"times >= 1"};
    trackIo().ShuShuEvents = std::vector<std::string>{"Shu"};
    Close(1, 1);
    EXPECT_EQ(tracker->Count("First"), 1);
    EXPECT_EQ(tracker->Count("Shu"), 1) << "the checks after it go on";
    EXPECT_FALSE(PlayerPrefs::HasKey("RVEventrackIo2")) << "not lost: its flag stays unset";
    EXPECT_EQ(CountLogged("has no event name"), 2);

    trackIo().TrackIOEvents = std::vector<std::string>{"First", "Second", "Third"};
    // The first is held back by its flag; the other two, left unset before, fire now that they are
    // named.
    Close(1, 1);
    EXPECT_EQ(tracker->Count("First"), 1);
    EXPECT_EQ(tracker->Count("Second"), 1);
    EXPECT_EQ(tracker->Count("Third"), 1);
}

TEST_F(RewardAdCloseHandlerTest, TheOlderConditionsHoldOnlyOnTheFirstDay) {
    PlayerPrefs::SetInt("TrackIOInit", 1);
    // Each entry sees one value, chosen by its place; a fourth sees none.
    trackIo().RV10Eval = std::vector<std::string>{"times >= 1", "contribution >= 0.5", "conditionTimes >= 1",
                                                  "times == nil and contribution == nil"};
    trackIo().TrackIOEval = std::vector<std::string>{"times >= 2"};
    trackIo().TrackIOEvents = std::vector<std::string>{"Times2"};
    // Leaves times at 1, contribution at 0.25 and no high eCPM: the first condition is met, the
    // second and third are not, and the fourth holds because it is given no values.
    Close(10, 0.25);
    EXPECT_EQ(PlayerPrefs::GetInt("RVEven1"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("RVEven2"));
    EXPECT_FALSE(PlayerPrefs::HasKey("RVEven3"));
    EXPECT_EQ(PlayerPrefs::GetInt("RVEven4"), 1);
    // Names without a value read as nil in an expression and raise no error.
    EXPECT_EQ(tracker->Count("EvalExpression2Error"), 0);

    clockMs += 86'400'000;  // a day after registration
    // Brings contribution to 0.75 and adds a high eCPM, so the second and third older conditions
    // would now hold; they stay unset because of the day limit alone. It is also the second close,
    // which fires Times2.
    Close(60, 0.5);
    EXPECT_TRUE(Logged("CheckReYunRewardTenTrack RegisterTime1"));
    EXPECT_FALSE(PlayerPrefs::HasKey("RVEven2")) << "nothing evaluated";
    EXPECT_EQ(tracker->Count("Times2"), 1) << "the current check has no time limit";
}

TEST_F(RewardAdCloseHandlerTest, WithoutAKeyOrAConfigurationClosesAreIgnored) {
    trackingIOKey = "";
    // The new start reads the empty key, so the handler stays inactive and the close below leaves
    // no trace in the ledger.
    Start();
    EXPECT_FALSE(RewardAdCloseHandler::isInit);
    Close(60, 1);
    EXPECT_EQ(RewardAdCloseHandler::OpenRewardAdTimes(), 0);

    trackingIOKey = "io-key";
    // The steps of Start() without the delivery, so the handler is active but has no
    // configuration.
    engine::Engine::Reset();
    ReadAppConfig();
    RewardAdCloseHandler::OnLoad();  // no configuration delivered yet
    Close(60, 1);
    EXPECT_EQ(RewardAdCloseHandler::OpenRewardAdTimes(), 0);
    EXPECT_TRUE(Logged("tip: GameConfig Error Null"));
}

}  // namespace

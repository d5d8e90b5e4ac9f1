// The trackers over the SDK stand-ins: ThinkingData, Adjust, Umeng.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/Adjust.h"
#include "engine/sdk/MaxSdkCallbacks.h"
#include "game/ads/AdManager.h"
#include "game/frame/GameUtils.h"
#include "game/tracking/DataTrackingManager.h"
#include "game/tracking/trackers/AdjustDataTracker.h"
#include "game/tracking/trackers/ThinkingDataTracker.h"
#include "game/tracking/trackers/UmengDataTracker.h"
#include "tests/support/RecordingTracker.h"
#include "tests/support/TrackingTest.h"

namespace {

using engine::PlayerPrefs;
using nlohmann::json;
using testsupport::RecordingTracker;
using VeskGames::Tracking::DataTrackingManager;
using VeskGames::Tracking::ThinkingDataTracker;
using VeskGames::Tracking::TrackParameters;

// Runs the trackers against recorded SDK calls. All three SDKs have keys here, and Adjust maps a
// single event, LevelEnd, to tok1.
class SdkTrackersTest : public testsupport::TrackingTest {
protected:
    void SetUp() override {
        TrackingTest::SetUp();
        UseAppConfig({{"thinkingdataKey", "td"}, {"thinkingdataAppcode", "code"}, {"thinkingdataUrl", "https://ta"},
                      {"adjustKey", "adj"}, {"adjustTrackEvent", {"LevelEnd", "tok1"}}, {"umengKey", "um"}});
        // Ad impressions take their topon_appid from this stored configuration and fail without
        // it.
        PlayerPrefs::SetString(VeskGames::ad::AdManager::SAVE_CONFIG_NAME, R"({"adID":"max","appID":"topon-1"})");
    }
    // The ThinkingData "track" calls: name and properties.
    std::vector<std::pair<std::string, json>> Tracked() const {
        std::vector<std::pair<std::string, json>> out;
        for (const auto& call : SdkCalls("ThinkingData", "track")) {
            // The tracker passes an empty string when it could not build the properties; that
            // becomes a null json here, since parsing it would throw.
            const std::string props = call["args"][1];
            out.emplace_back(call["args"][0], props.empty() ? json() : json::parse(props));
        }
        return out;
    }
    // p holds the event's own parameters, a those of an ad impression; either may be null.
    static void Track(const std::string& name, const TrackParameters* p = nullptr, const TrackParameters* a = nullptr) {
        DataTrackingManager::Instance()->trackEvent(name, p, a);
    }
};

TEST_F(SdkTrackersTest, ThinkingDataStartsOnceActivatesOnceAndSendsMappedEventsWithTheirProperties) {
    // The recorder goes in before OnLoad, because the activation event is sent while the tracker
    // is being created.
    auto others = RecordingTracker::Install();
    ThinkingDataTracker::OnLoad();
    EXPECT_EQ(SdkCalls("ThinkingData", "init").at(0)["args"],
              (json{{{"object", "android.app.Activity"}}, "td", "https://ta", "code@a1b2c3d4e5f60718"}));
    EXPECT_EQ(others->Count("APP_Active"), 1) << "to every tracker";
    EXPECT_EQ(PlayerPrefs::GetInt("APP_Active"), 1);

    const TrackParameters level{{"level", "4"}, {"score", "120"}};
    const TrackParameters withdraw{{"withdrawalAmount", "1.5"}, {"other", "x"}};
    const TrackParameters badWithdraw{{"withdrawalAmount", "1,5"}};
    Track("Level_Start", &level);
    Track("Withdraw", &withdraw);
    Track("Withdraw", &badWithdraw);
    Track("EnterGame");
    Track("Once#S#");
    Track("NotMapped");
    const auto tracked = Tracked();
    // Six calls: the activation, Level_Start, Withdraw twice, EnterGame as APP_Open, and Once.
    // NotMapped has no mapped name and sends nothing.
    ASSERT_EQ(tracked.size(), 6u);
    EXPECT_EQ(tracked[0].first, "APP_Active");
    const json base = tracked[0].second;
    EXPECT_EQ(base.size(), 5u);
    EXPECT_EQ(base["appcode"], "code");
    EXPECT_FALSE(base["first_active_time"].get<std::string>().empty());
    EXPECT_EQ(base["format_first_active_time"].get<std::string>()[4], '/') << "yyyy/MM/dd HH:mm:ss";
    // Later events repeat the five base fields unchanged, because the first active time is stored
    // with the first event and only read afterwards.
    json expected = base;
    expected["level"] = "4";
    expected["score"] = "120";
    EXPECT_EQ(tracked[1], (std::pair<std::string, json>{"Level_Start", expected}));
    expected = base;
    // With an amount present, the number and its text are all that is added to the base; "other"
    // is left out.
    expected["withdrawalAmount"] = 1.5;
    expected["withdrawalAmountString"] = "1.5";
    EXPECT_EQ(tracked[2], (std::pair<std::string, json>{"Withdraw", expected}));
    // "1,5" fails to parse, yet the event still goes out, with an empty property string.
    EXPECT_EQ(tracked[3], (std::pair<std::string, json>{"Withdraw", json()})) << "an amount that does not read";
    EXPECT_TRUE(Logged("=======withdrawalAmount========Error"));
    EXPECT_EQ(tracked[4], (std::pair<std::string, json>{"APP_Open", base}));
    EXPECT_EQ(tracked[5].first, "Once");

    // The next run: no second activation.
    engine::Engine::Reset();
    // Without a key OnLoad would create no tracker, and the count of zero below would hold for the
    // wrong reason.
    UseAppConfig({{"thinkingdataKey", "td"}});
    auto later = RecordingTracker::Install();
    ThinkingDataTracker::OnLoad();
    EXPECT_EQ(later->Count("APP_Active"), 0);
}

TEST_F(SdkTrackersTest, HostImpressionsReachThinkingDataInTheStudiosUnit) {
    ThinkingDataTracker::OnLoad();
    struct Case {
        const char* name;
        std::string callbackInfo;
        double revenue;  // < 0: left out
    };
    // 0.5 EUR gives 0.5 * 100 = 50 and 0.01 USD gives 0.01 * 7 * 100 = 7. A revenue sent as text
    // is not a number, so the field is missing from the result.
    const Case cases[] = {
        {"euros", R"({"publisher_revenue":0.5,"currency":"EUR","network_firm_id":6,"adsource_price":3})", 50},
        {"dollars", R"({"publisher_revenue":0.01,"currency":"USD","adsource_index":1,"id":"imp"})", 7},
        {"revenue as text", R"({"publisher_revenue":"0.01","currency":"USD"})", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrackParameters atad{{"callbackInfo", c.callbackInfo}};
        Track("Uparpu_RewardedVideo_Show", nullptr, &atad);
        const json p = Tracked().back().second;
        EXPECT_EQ(Tracked().back().first, "AD_Show_REWARD");
        if (c.revenue < 0) EXPECT_FALSE(p.contains("publisher_revenue"));
        else EXPECT_NEAR(p["publisher_revenue"].get<double>(), c.revenue, 1e-9);
        EXPECT_EQ(p["topon_appid"], "topon-1");
        EXPECT_EQ(p["packagename"], engine::Application::identifier);
        // Ten impression fields join the five base keys, and publisher_revenue makes sixteen.
        // Fields the host left out, such as id in the first case, are still written.
        EXPECT_EQ(p.size(), c.revenue < 0 ? 15u : 16u) << "the five base keys and the impression's";
    }
    // The amount is logged after the factor 7 and before the factor 100.
    EXPECT_TRUE(Logged("ThinkingDataTracker: currency==USD==0.07"));

    const size_t sent = Tracked().size();
    const TrackParameters notJson{{"callbackInfo", "nope"}};
    Track("Uparpu_Banner_Show", nullptr, &notJson);
    EXPECT_EQ(Tracked().back(), (std::pair<std::string, json>{"AD_Show_BANNER", json()}));
    PlayerPrefs::DeleteKey(VeskGames::ad::AdManager::SAVE_CONFIG_NAME);
    const TrackParameters good{{"callbackInfo", cases[0].callbackInfo}};
    Track("Uparpu_Banner_Show", nullptr, &good);
    // The one added call is the "nope" event. Here ToponAppId throws before the plugin is reached,
    // and trackEvent logs the error.
    EXPECT_EQ(Tracked().size(), sent + 1) << "without a stored ad configuration the impression fails";
    EXPECT_TRUE(Logged("ThinkingData Error:"));
}

TEST_F(SdkTrackersTest, TheDesktopHostsAdImpressionsGoThroughTheManagerAsTheHostsEvents) {
    auto others = RecordingTracker::Install();
    ThinkingDataTracker::OnLoad();
    engine::sdk::MaxAdInfo info;
    info.adFormat = "REWARDED";
    info.networkName = "Desktop Demo Network";
    info.revenue = 0.012;
    info.placement = "GianProp";
    engine::sdk::MaxSdkCallbacks::Rewarded::OnAdRevenuePaidEvent.Raise("unit-1", info);
    // The same info, still marked REWARDED, is raised on the banner's callback: the event name
    // follows the callback, not adFormat.
    engine::sdk::MaxSdkCallbacks::Banner::OnAdClickedEvent.Raise("unit-2", info);
    Frames(1);
    const auto* show = others->Last("Uparpu_RewardedVideo_Show");
    ASSERT_TRUE(show);
    EXPECT_EQ(show->parameters.at("position"), "GianProp");
    const json callbackInfo = json::parse(show->atadInfoParameters.at("callbackInfo"));
    EXPECT_EQ(callbackInfo["currency"], "USD");
    EXPECT_EQ(callbackInfo["adunit_format"], "RewardedVideo");
    EXPECT_EQ(callbackInfo["network_name"], "Desktop Demo Network");
    EXPECT_TRUE(others->Last("Uparpu_Banner_Click"));
    // Index 0 is the activation sent by OnLoad; the impression's 0.012 USD becomes 0.012 * 7 * 100
    // = 8.4.
    EXPECT_NEAR(Tracked().at(1).second["publisher_revenue"].get<double>(), 0.012 * 700, 1e-9);
}

TEST_F(SdkTrackersTest, ThinkingDataSendsNothingWhileTheRemoteConfigurationSaysNo) {
    // Has to be set before OnLoad, which sends the activation at once. The switch is checked in
    // trackEvent, so the tracker still starts and the manager still passes APP_Active to the
    // others.
    Remote([](GameConfig& c) { c.openThinkingDataTracker = false; });
    auto others = RecordingTracker::Install();
    ThinkingDataTracker::OnLoad();
    Track("EnterGame");
    EXPECT_TRUE(Tracked().empty());
    EXPECT_EQ(others->Count("APP_Active"), 1) << "the activation still reaches the others";
}

TEST_F(SdkTrackersTest, AdjustSendsMappedEventsWithPartnerParametersAndJudgesTheInstallOnce) {
    auto others = RecordingTracker::Install();
    AdjustDataTracker::OnLoad();
    auto* adjust = AdjustDataTracker::Instance();
    std::vector<bool> answers;
    // Pushes false whatever it is told, so an answer to this replaced request would show up in the
    // list.
    adjust->GetInstallStatus([&](bool) { answers.push_back(false); });
    adjust->GetInstallStatus([&](bool organic) { answers.push_back(organic); });
    ASSERT_TRUE(FramesUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, (std::vector<bool>{true})) << "only the later request is answered";
    EXPECT_EQ(SdkCalls("Adjust", "start").at(0)["args"][0]["appToken"], "adj");
    EXPECT_EQ(others->Count("AdjustOrganicJudgement"), 1);
    // The install has been judged by now, so the judgement event is not raised again, but
    // isOrganic() is expected to be false after the campaign.
    adjust->OnAttributionChanged("SomeCampaign");
    EXPECT_EQ(others->Count("AdjustOrganicJudgement"), 1) << "a later attribution reports nothing";
    EXPECT_FALSE(AdjustDataTracker::isOrganic());

    const TrackParameters p{{"level", "3"}};
    Track("LevelEnd", &p);
    Track("LevelStart", &p);  // not mapped
    const auto sent = SdkCalls("Adjust", "trackEvent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["args"][0]["token"], "tok1");
    EXPECT_EQ(sent[0]["args"][0]["partnerParameters"]["level"], "3");
    // The tracker adds deviceudid itself; the caller passed only level.
    EXPECT_EQ(sent[0]["args"][0]["partnerParameters"]["deviceudid"], VeskGames::Utils::GameUtils::GetUDID());
    EXPECT_TRUE(Logged("Adjust track eventtok1"));
}

TEST_F(SdkTrackersTest, AnAttributionWithoutTheSdksSceneObjectIsLost) {
    engine::sdk::AdjustConfig config;
    std::vector<std::string> heard;
    config.attributionChangedDelegate = [&](const std::string& n) { heard.push_back(n); };
    // Starts the SDK directly, without AdjustDataTracker::OnLoad. The attribution is then recorded
    // with an error and the delegate does not hear it.
    engine::sdk::Adjust::start(config);
    Frames(3);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(SdkCalls("Adjust", "attributionChanged").at(0)["error"], "no scene object Adjust");
}

TEST_F(SdkTrackersTest, UmengStartsThroughItsPlugin) {
    UmengDataTracker::Instance()->init("");
    // at(0) throws if init was not called, which fails the test instead of reading past the end;
    // "um" is the umengKey from SetUp.
    EXPECT_EQ(SdkCalls("Umeng", "init").at(0)["args"], (json{{{"object", "android.app.Activity"}}, "test", "um"}));
    EXPECT_TRUE(Logged("调用Umeng native代码"));
    EXPECT_TRUE(Logged("UmengData Init"));
}

}  // namespace

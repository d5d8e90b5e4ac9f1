// The analytics and attribution stand-ins and the desktop host's analytics
// plugins, as the game sees them: every call journalled under its SDK's
// name, calls before a start dropped as the SDKs drop them.
#include <gtest/gtest.h>

#include "engine/host/AndroidJavaObject.h"
#include "engine/sdk/Adjust.h"
#include "engine/sdk/AppsFlyer.h"
#include "engine/sdk/MaxSdkCallbacks.h"
#include "engine/sdk/TalkingData.h"
#include "engine/sdk/TrackingIO.h"
#include "tests/support/DesktopHostTest.h"

namespace {

using engine::host::AndroidJavaClass;
using engine::host::AndroidJavaObject;
using nlohmann::json;

// Runs each test against a started desktop host and checks the SDK calls by reading them back from
// the host journal.
class AnalyticsSdksTest : public testsupport::DesktopHostTest {
protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        // The profile holds ahParams as a string of JSON, hence the escaped quotes. A failed
        // assertion here keeps the test body from running.
        ASSERT_TRUE(StartHost(R"({"ahParams": "{\"ah\":1}"})"));
    }
    // "ignored" of each journalled call of `sdk`, in order ("" when taken).
    std::vector<std::string> Ignored(const std::string& sdk) const {
        std::vector<std::string> out;
        // Only entries of kind "sdk" are calls. Answers are journalled as "sdkCallback" and would
        // otherwise shift the expected lists.
        for (auto& line : JournalLines())
            if (line.value("sdk", "") == sdk && line["kind"] == "sdk") out.push_back(line.value("ignored", ""));
        return out;
    }
};

// Each SDK gets an event before its start, then the start, then calls that must be taken. The
// expected lists follow call order, with "" for a call that was not ignored.
TEST_F(AnalyticsSdksTest, EachSdkJournalsItsCallsAndDropsWhatComesBeforeItsStart) {
    using namespace engine::sdk;
    TalkingData::TrackEvent("early");
    TalkingData::SessionStarted("key", "channel");
    TalkingData::TrackEventWithLabel("late", "label", {{"k", "v"}});
    TalkingData::SessionStoped();
    // The event values may be null; the call is journalled all the same.
    AppsFlyer::trackRichEvent("early", nullptr);
    AppsFlyer::init("dev", "AppsFlyerTrackerCallbacks");
    AppsFlyer::trackRichEvent("late", nullptr);
    TrackingIO::setEvent("early");
    TrackingIO::initWithKeyAndChannelId("key", "channel");
    TrackingIO::setryzf("t", "alipay", "red", 1.5f);
    Adjust::trackEvent(AdjustEvent("early"));
    Adjust::start(AdjustConfig{});
    // No frame has to pass first: start marks the SDK as started within the call, though its
    // attribution comes later.
    Adjust::trackEvent(AdjustEvent("late"));
    EXPECT_EQ(Ignored("TalkingData"), (std::vector<std::string>{"no session", "", "", ""}));
    EXPECT_EQ(Ignored("AppsFlyer"), (std::vector<std::string>{"not started", "", ""}));
    EXPECT_EQ(Ignored("TrackingIO"), (std::vector<std::string>{"not started", "", ""}));
    EXPECT_EQ(Ignored("Adjust"), (std::vector<std::string>{"not started", "", ""}));
}

TEST_F(AnalyticsSdksTest, TheHostPluginsAnswerAsTheHostWould) {
    AndroidJavaClass("cn.vesk.plugin.RangersAppLogPlugin").CallStatic("Init", std::string("1"), std::string("default"));
    AndroidJavaClass thinking("cn.vesk.plugin.ThinkingDataPlugin");
    thinking.CallStatic("track", std::string("early"), std::string("{}"));
    // An empty Java object stands for the absent activity, and init must throw for it.
    EXPECT_THROW(thinking.CallStatic("init", AndroidJavaObject(), std::string("k"), std::string("u"), std::string("id")),
                 engine::host::AndroidJavaException)
        << "no activity";
    const AndroidJavaObject activity =
        AndroidJavaClass(engine::host::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
    thinking.CallStatic("init", activity, std::string("k"), std::string("u"), std::string("id"));
    thinking.CallStatic("track", std::string("late"), std::string("{}"));
    // Four calls but three entries: the early track, the second init and the late track. The init
    // that threw leaves none.
    EXPECT_EQ(Ignored("ThinkingData"), (std::vector<std::string>{"not initialised", "", ""}));
    EXPECT_EQ(Ignored("RangersAppLog"), (std::vector<std::string>{""}));

    AndroidJavaObject ah = AndroidJavaClass("cn.vesk.vesklib.AHPlugin").CallStatic<AndroidJavaObject>("getInstance");
    EXPECT_EQ(ah.Call<std::string>("getAHParams"), "") << "nothing before its init";
    ah.Call("init");
    EXPECT_EQ(ah.Call<std::string>("getAHParams"), R"({"ah":1})") << "the profile's";
    // The profile is changed after init, so the next check shows that getAHParams reads it at each
    // call instead of keeping what init saw.
    engine::host::desktop::DesktopHost::profile().ahParams = engine::host::desktop::DeviceProfile().ahParams;
    EXPECT_EQ(ah.Call<std::string>("getAHParams"), "{}") << "the default";
}

// Raises the ad events directly, with no ad loaded or shown, to test only the host's translation
// of them into tracking messages.
TEST_F(AnalyticsSdksTest, TheHostReportsItsAdImpressionsAndClicksToTheTrackingManager) {
    engine::sdk::MaxAdInfo info;
    info.revenue = 0.006;
    info.networkName = "Net";
    info.revenuePrecision = "exact";
    engine::sdk::MaxSdkCallbacks::Interstitial::OnAdRevenuePaidEvent.Raise("inter-1", info);
    engine::sdk::MaxSdkCallbacks::MRec::OnAdClickedEvent.Raise("mrec-1", info);
    Frames(1);
    std::vector<json> sent;
    // The message is itself JSON text, so it is parsed again; other messages the host sends are
    // passed over.
    for (auto& line : JournalLines())
        if (line["kind"] == "sendMessage" && line["object"] == "DataTrackingManager" &&
            line["method"] == "NativeTrackEvent")
            sent.push_back(json::parse(line["message"].get<std::string>()));
    ASSERT_EQ(sent.size(), 2u);
    // A paid impression is reported as a Show, and an MRec click under the name Native, in the
    // order the events were raised.
    EXPECT_EQ(sent[0]["eventName"], "Uparpu_Interstitial_Show");
    EXPECT_EQ(sent[1]["eventName"], "Uparpu_Native_Click");
    // callbackInfo is one more layer of JSON text inside the message.
    const json c = json::parse(sent[0]["atadInfoParameters"]["callbackInfo"].get<std::string>());
    EXPECT_EQ(c["publisher_revenue"], 0.006);
    EXPECT_EQ(c["currency"], "USD");
    // The unit id must come from the event's first argument, since the test leaves the one inside
    // the ad info unset.
    EXPECT_EQ(c["adunit_id"], "inter-1");
    EXPECT_EQ(c["adunit_format"], "Interstitial");
    EXPECT_EQ(c["country"], "US");
}

}  // namespace

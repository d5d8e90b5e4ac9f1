#include "game/tracking/trackers/VeskReYunTracker.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/config/TrackIoConfig.h"
#include "game/tracking/DataTrackingManager.h"
#include "game/tracking/trackers/TrackingStartup.h"
#include "tests/support/TrackingTest.h"

namespace {

using engine::PlayerPrefs;
using VeskGames::Tracking::DataTrackingManager;

constexpr const char* kTrack = "/ocean/track/event/";

class VeskReYunTrackerTest : public testsupport::TrackingTest {
protected:
    // The remote configuration with a track-IO section (mirror on or off,
    // the fake server's "/ocean" as its base).
    void RemoteMirror(bool open) {
        Remote([&](GameConfig& c) {
            TrackIoConfig t;
            t.OpenVeskReYunTracker = open;
            t.VeskReYunTrackerUrl = server.Origin() + "/ocean";
            c.trackIoConfig = t;
        });
    }
    // Waits for `n` requests at the track server.
    bool Arrived(int n) {
        return FramesUntil([&] { return server.Requests(kTrack) >= n; }) && server.Requests(kTrack) == n;
    }
    VeskReYunTracker* tracker = VeskReYunTracker::Instance();
};

TEST_F(VeskReYunTrackerTest, TheInitEventGoesToTheOceanBaseWithTheDeviceThenItsPairsEncoded) {
    RemoteMirror(true);
    tracker->init("key&=", "ch 1");
    ASSERT_TRUE(Arrived(1));
    const std::string query = server.Bodies(kTrack).at(0);
    EXPECT_EQ(query.rfind("/ocean/track/event/?eventId=100&device=android&OaidOrIdfv=oaid-1&AndroidIdOrIdfa=a1b2c3d4e5f60718"
                          "&operatingSystem=",
                          0),
              0u)
        << query;
    EXPECT_NE(query.find("&deviceUDID=udid-1&channel=test&IMEI=860000000000001&appkey=&userAgent=Mozilla%2F5.0"),
              std::string::npos);
    EXPECT_NE(query.find("&geo=31.2%2C121.5&deviceModel="), std::string::npos);
    EXPECT_TRUE(query.ends_with("&trackingIOKey=key%26%3D&ChannelID=ch%201")) << query;
    EXPECT_EQ(SdkCalls("TrackingIO", "initWithKeyAndChannelId").size(), 1u) << "the SDK first";
    // The log line keeps the keys and hides the identifiers.
    EXPECT_TRUE(Logged("&OaidOrIdfv=<hidden>&AndroidIdOrIdfa=<hidden>&operatingSystem="));
    EXPECT_TRUE(Logged("&IMEI=<hidden>&appkey="));
    EXPECT_TRUE(Logged("&geo=<hidden>&deviceModel="));
    EXPECT_FALSE(Logged("##########" + tracker->lastUrl()));

    tracker->setryzf("t1", "alipay", "red", 1.5f);
    ASSERT_TRUE(Arrived(2));
    EXPECT_NE(server.Bodies(kTrack).at(1).find("eventId=104&"), std::string::npos);
    EXPECT_TRUE(server.Bodies(kTrack).at(1).ends_with("&hbType=red&hbAmount=1.5"));
    tracker->trackEvent(VeskReYunTracker::EventId::setEvent, {"eventName", "x", "odd"});
    ASSERT_TRUE(Arrived(3));
    EXPECT_EQ(server.Bodies(kTrack).at(2), "/ocean/track/event/?eventId=103") << "a malformed pair list: the bare id";
    EXPECT_TRUE(Logged("热云追踪参数长度必须是偶数!setEvent"));
}

TEST_F(VeskReYunTrackerTest, TheStoredSwitchGovernsTheStartOfALaterRunBeforeTheConfiguration) {
    // A run with the mirror on stores the switch and the address.
    RemoteMirror(true);
    tracker->setEvent("first");
    ASSERT_TRUE(Arrived(1));
    EXPECT_EQ(PlayerPrefs::GetInt("OpenVeskReYunTracker"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("VeskReYunTrackerUrl"), server.Origin() + "/ocean");

    // The next run, before its configuration: the start goes, a registration does not.
    engine::Engine::Reset();
    UseAppConfig();
    tracker->register_("acc");
    tracker->init("k", "c");
    ASSERT_TRUE(Arrived(2));
    EXPECT_NE(server.Bodies(kTrack).at(1).find("eventId=100&"), std::string::npos);
    EXPECT_EQ(SdkCalls("TrackingIO", "register").size(), 1u) << "the SDK hears it all the same";

    // A configuration that switches the mirror off stops everything, also the
    // start of the run after.
    RemoteMirror(false);
    tracker->login("acc");
    engine::Engine::Reset();
    UseAppConfig();
    tracker->init("k", "c");
    Frames(30);
    EXPECT_EQ(server.Requests(kTrack), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenVeskReYunTracker"), 0);
}

TEST_F(VeskReYunTrackerTest, TheGamesEventsRegistrationAndLoginReachTheMirrorThroughTheManager) {
    UseAppConfig({{"trackingIOEvent", {"LevelEnd", "level_end"}}, {"trackingIOKey", "tio"}});
    RemoteMirror(true);
    VeskGames::Tracking::TrackingStartup::OnLoad();
    DataTrackingManager* m = DataTrackingManager::Instance();
    m->trackingIOManualInit();
    for (const char* name : {"LevelEnd", "Once#T#", "Withdraw", "NotForTheMirror"}) m->trackEvent(name, nullptr, nullptr);
    m->trackingRegister();
    m->trackingLogin();
    // Requests arrive in any order; the game's own "EnterGame" (shared: "APP_Open") joins them.
    std::multiset<std::string> got;
    ASSERT_TRUE(FramesUntil([&] {
        got.clear();
        for (const std::string& q : server.Bodies(kTrack)) {
            const std::string id = q.substr(q.find("eventId=") + 8, 3);
            got.insert(id == "103" ? "103:" + q.substr(q.rfind("&eventName=") + 11) : id);
        }
        return got.size() >= 7;
    }));
    EXPECT_EQ(got, (std::multiset<std::string>{"100", "101", "102", "103:level_end", "103:Once", "103:Withdraw",
                                               "103:APP_Open"}));
    for (const std::string& q : server.Bodies(kTrack))
        if (q.find("eventId=100&") != std::string::npos) { EXPECT_TRUE(q.ends_with("&trackingIOKey=tio&ChannelID=test")); }
}

TEST_F(VeskReYunTrackerTest, WithTheMirrorOffByDefaultNothingIsSent) {
    Remote();  // no track-IO section switches it on
    VeskGames::Tracking::TrackingStartup::OnLoad();
    DataTrackingManager::Instance()->trackingIOManualInit();
    DataTrackingManager::Instance()->trackEvent("Withdraw", nullptr, nullptr);
    Frames(30);
    EXPECT_EQ(server.Requests(kTrack), 0);
    std::vector<std::string> names;
    for (const auto& call : SdkCalls("TrackingIO", "setEvent")) names.push_back(call["args"][0]);
    EXPECT_EQ(names, (std::vector<std::string>{"Withdraw", "APP_Open"})) << "the SDK hears them all the same";
}

}  // namespace

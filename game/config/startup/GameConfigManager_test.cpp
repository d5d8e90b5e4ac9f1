#include "game/config/startup/GameConfigManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/DesktopHostTest.h"
#include "tests/support/FakeAdAdapter.h"
#include "tests/support/FakeGameServer.h"
#include "engine/ui/Button.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdShowListener.h"
#include "game/config/AppConfig.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"
#include "game/config/startup/TableRedpacketListener.h"
#include "game/net/CGBase.h"
#include "game/platform/referrer/GoogleInstallPlugin.h"
#include "game/puzzle/PuzzleADManager.h"
#include "game/puzzle/windows/StartPanel.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/tracking/trackers/AdjustDataTracker.h"
#include "tests/support/LocalServer.h"
#include "tests/support/PuzzleTest.h"
#include "tests/support/RecordingTracker.h"

namespace {

using engine::PlayerPrefs;
using nlohmann::json;
using VeskGames::BuildTools::Config::AppConfig;
using VeskGames::Config::ConfigManager;

// The organic-install gate, one row per situation of a new or old player.
class GameConfigGateTest : public testsupport::DesktopHostTest {
protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        engine::Log::SetEnabled(true);
        DesktopHostTest::TearDown();
        PlayerPrefs::DeleteAll();
    }
};

TEST_F(GameConfigGateTest, WhenTheCashRewardSystemStarts) {
    struct Row {
        const char* name;
        bool oldPlayer = false;
        const char* adjustKey = "";
        bool openOrganic = false;   // isOpenOrganicRedEnvelope
        bool organicCanShow = false;  // isOrganicCanShowRedEnvelope
        const char* network = "Organic";
        bool referrer = false;      // openInstallReferrer
        bool referrerOpen = false;  // isOpenInstallReferrerOrganicRedEnvelope
        const char* referrerText = "utm_medium=organic";
        bool loginBeforeReferrer = false;
        // Expected.
        bool startedAtOnce = false;
        bool started = false;
        int newUserLogin = 0;
        int isOrganic = -1;  // the stored "isOrganic", -1: none
        bool referrerSent = false;
    };
    const Row rows[] = {
        {.name = "old player", .oldPlayer = true, .adjustKey = "tok", .referrer = true, .startedAtOnce = true,
         .started = true},
        {.name = "new player, neither branch", .startedAtOnce = true, .started = true},
        {.name = "adjust, organic opens at once", .adjustKey = "tok", .openOrganic = true, .startedAtOnce = true,
         .started = true, .newUserLogin = 1, .isOrganic = 1},
        {.name = "adjust, organic install, no switch", .adjustKey = "tok", .newUserLogin = 1, .isOrganic = 1},
        {.name = "adjust, paid install", .adjustKey = "tok", .network = "Facebook Installs", .started = true,
         .newUserLogin = 1, .isOrganic = 0},
        {.name = "adjust, organic may show", .adjustKey = "tok", .organicCanShow = true, .started = true,
         .newUserLogin = 1, .isOrganic = 1},
        {.name = "referrer, organic opens at once", .referrer = true, .referrerOpen = true, .startedAtOnce = true,
         .started = true, .newUserLogin = 1},
        {.name = "referrer, paid install", .referrer = true, .referrerText = "utm_medium=cpc", .started = true,
         .newUserLogin = 1},
        {.name = "referrer, organic install", .referrer = true, .newUserLogin = 1},
        {.name = "both branches open at once", .adjustKey = "tok", .openOrganic = true, .referrer = true,
         .referrerOpen = true, .startedAtOnce = true, .started = true, .newUserLogin = 1, .isOrganic = 1},
        {.name = "both branches, both paid", .adjustKey = "tok", .network = "ads", .referrer = true,
         .referrerText = "utm_medium=cpc", .started = true, .newUserLogin = 1, .isOrganic = 0},
        {.name = "referrer answered after the login", .adjustKey = "tok", .openOrganic = true, .referrer = true,
         .referrerText = "utm_medium=cpc", .loginBeforeReferrer = true, .startedAtOnce = true, .started = true,
         .newUserLogin = 1, .isOrganic = 1, .referrerSent = true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        json profile{{"metaData", {{"VKShow", "1"}}},
                     {"attributionNetwork", r.network},
                     {"installReferrer", r.referrerText},
                     {"installReferrerDelay", 0.2}};
        ASSERT_TRUE(StartHost(profile.dump()));
        WriteResource("Configs/GateAppConfig.json", json{{"adjustKey", r.adjustKey}}.dump());
        AppConfig::SetResourcePath("Configs/GateAppConfig");
        auto tracker = testsupport::RecordingTracker::Install();
        if (r.oldPlayer) PlayerPrefs::SetString("PlayerId", "4711");

        auto config = std::make_shared<GameConfig>();
        config->redPacketConfig.emplace().isOpenRedEnvelope = true;
        config->isOpenOrganicRedEnvelope = r.openOrganic;
        config->isOrganicCanShowRedEnvelope = r.organicCanShow;
        config->openInstallReferrer = r.referrer;
        config->isOpenInstallReferrerOrganicRedEnvelope = r.referrerOpen;
        config->organicEvalExpression = "utmMedium == \"organic\"";
        ConfigManager<GameConfig>::Instance()->config = config;

        const int handovers = CountLogged("Abroad2Manager.loadConfig");
        GameConfigManager* gate = GameConfigManager::Instance();
        GoogleInstallPlugin::Instance()->Init();
        gate->gameConfigManagerLoadDone = true;
        gate->InitRedPacket(*config);
        EXPECT_EQ(gate->RedEnvelopeStarted(), r.startedAtOnce);
        Frames(6);  // the attribution answers
        if (r.loginBeforeReferrer) PlayerPrefs::SetString("PlayerId", "77");
        Frames(18);  // and the referrer
        EXPECT_EQ(gate->RedEnvelopeStarted(), r.started);
        EXPECT_EQ(Abroad2Manager::Instance()->isInit, r.started);
        EXPECT_EQ(CountLogged("Abroad2Manager.loadConfig"), handovers + (r.started ? 1 : 0)) << "at most once";
        if (r.started) {
            EXPECT_TRUE(dynamic_cast<TableRedpacketListener*>(Abroad2Manager::redPacketListener.get()));
            EXPECT_TRUE(Abroad2Manager::Instance()->redPacketConfig->isOpenRedEnvelope);
        }
        EXPECT_EQ(tracker->Count("NewUserLogin"), r.newUserLogin);
        EXPECT_EQ(PlayerPrefs::GetInt("NewUserLoginCount"), r.newUserLogin);
        EXPECT_EQ(PlayerPrefs::HasKey("isOrganic") ? PlayerPrefs::GetInt("isOrganic") : -1, r.isOrganic);
        EXPECT_EQ(AdjustDataTracker::IsInstantiated(), !r.oldPlayer && *r.adjustKey) << "attribution asked";
        EXPECT_EQ(CountLogged("Network Send====vesk.GCInstallReferrer"), r.referrerSent ? 1 : 0);
        if (r.started) {
            // A second hand-over in one run is refused.
            Abroad2Manager::Instance()->isInit = false;
            gate->InitIsOrganicRedEnvelope();
            EXPECT_FALSE(Abroad2Manager::Instance()->isInit);
        }
    }
}

TEST_F(GameConfigGateTest, NullSectionsMeanSwitchedOff) {
    ASSERT_TRUE(StartHost());
    auto config = std::make_shared<GameConfig>();  // no redPacketConfig, no adConfigs
    ConfigManager<GameConfig>::Instance()->config = config;
    GameConfigManager* gate = GameConfigManager::Instance();
    gate->OnConfigLoaded(config);
    gate->OnRemoteConfigLoad(config);
    EXPECT_TRUE(gate->gameConfigManagerLoadDone && gate->successLoadRemoteConfig);
    EXPECT_FALSE(gate->RedEnvelopeStarted());
    EXPECT_FALSE(Abroad2Manager::Instance()->isInit);
    auto* ads = VeskGames::ad::AdManager::Instance();
    EXPECT_FALSE(ads->adAdapterInstance) << "no ad networks";
    EXPECT_EQ(ads->gameConfig, config);
    EXPECT_TRUE(ads->needShowBanner);
    gate->InitIsOrganicRedEnvelope();
    EXPECT_FALSE(Abroad2Manager::Instance()->isInit) << "nothing to hand over";
    EXPECT_TRUE(Logged("no redPacketConfig"));

    config->redPacketConfig.emplace().isOpenRedEnvelope = false;
    gate->OnRemoteConfigLoad(config);
    EXPECT_FALSE(gate->RedEnvelopeStarted());
}

TEST(GameConfigManagerAddress, TheServerFlagReplacesTheOriginOnly) {
    const std::string pattern = "https://127.0.0.1:47443/config/en/GameConfig.json?v={0}&t={1}";
    EXPECT_EQ(GameConfigManager::WithServer(pattern, "https://127.0.0.1:5000"),
              "https://127.0.0.1:5000/config/en/GameConfig.json?v={0}&t={1}");
    EXPECT_EQ(GameConfigManager::WithServer(pattern, "http://localhost:8080"),
              "http://localhost:8080/config/en/GameConfig.json?v={0}&t={1}");
    EXPECT_EQ(GameConfigManager::WithServer(pattern, ""), pattern);
    EXPECT_EQ(GameConfigManager::WithServer("https://h?x=1", "https://g:1"), "https://g:1?x=1");
    EXPECT_EQ(GameConfigManager::WithServer("", "https://g:1"), "");
}

// The whole start-up on the main scene against the real server.
class GameConfigStartUpTest : public testsupport::PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        GameConfigManager::SetRemoteConfigEnabled(true);
    }
    void TearDown() override {
        GameConfigManager::SetServerBase("");
        PuzzleTest::TearDown();
    }
    static int IndexOf(const std::vector<testsupport::LogLine>& lines, const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return int(i);
        return -1;
    }
};

// First start, server up, rewards switched on: the title opens with the
// first delivery and the reward layer starts in the remote one, after it.
TEST_F(GameConfigStartUpTest, TheRewardLayerStartsWithTheRemoteDelivery) {
    testsupport::LocalServer server;
    GameConfigManager::SetServerBase(server.BaseUrl());
    GameManager* g = LoadMain();
    ASSERT_TRUE(testsupport::RunFramesUntil([&] { return g->isInit; }));
    const auto lines = Logs();
    const int loaded = IndexOf(lines, "Config Loaded!");
    const int ads = IndexOf(lines, "AdManager.InitAd: 2 ad networks");
    const int handover = IndexOf(lines, "Abroad2Manager.loadConfig");
    EXPECT_GE(loaded, 0);
    EXPECT_LT(loaded, ads);
    EXPECT_LT(ads, handover) << "not during the first delivery";
    EXPECT_EQ(IndexOf(lines, "use local gameconfig!"), -1);
    EXPECT_TRUE(g->startPanl->play->gameObject()->activeInHierarchy());
    EXPECT_EQ(Abroad2Manager::Instance()->redPacketConfig->redPacketServerUrl->at(0), server.BaseUrl());
    EXPECT_TRUE(GameConfigManager::Instance()->successLoadRemoteConfig);
}

// No app configuration, or one without a language entry: no address, so
// the stored copy alone, and the title still opens.
TEST_F(GameConfigStartUpTest, WithoutAnAddressTheStoredCopyOpensTheTitle) {
    testsupport::LocalServer server;
    GameConfigManager::SetServerBase(server.BaseUrl());
    struct Case {
        const char* name;
        const char* text;  // null: no app configuration at all
        const char* logged;
    };
    const Case cases[] = {
        {"no app configuration", nullptr, "no app configuration; the stored game configuration only"},
        // (debug: the log stays on without a host's "VKShow")
        {"no language entry", R"({"debug": true, "localizedConfigs": []})", "no localizedConfigs entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        if (c.text) WriteResource("Configs/NoEntries.json", c.text);
        AppConfig::SetResourcePath(c.text ? "Configs/NoEntries" : "Configs/NoAppConfigAtAll");
        GameManager* g = LoadMain();
        engine::Log::SetEnabled(true);
        ASSERT_TRUE(RunUntil([&] { return g->startPanl->play->gameObject()->activeInHierarchy(); }, 0.5f));
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(Logged("No remote configuration address"));
    }
    EXPECT_EQ(server.Log().find("GET /config/"), std::string::npos);
}

// The gate sits below the puzzle: what it and the reward listener do to the
// puzzle goes through the hooks the controller handed in, each of which
// must land on what it stands for.
class GameConfigHooksTest : public testsupport::PuzzleTest {};

TEST_F(GameConfigHooksTest, TheRewardListenerReachesThePuzzleThroughTheControllersHooks) {
    testsupport::FakeGameServer server;
    GameManager* g = LoadStoredRun(7, 100);
    GameConfigManager* gate = GameConfigManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return gate->gameConfigManagerLoadDone; }, 1));
    auto config = ConfigManager<GameConfig>::Instance()->GetConfig();
    ASSERT_TRUE(config->redPacketConfig);
    config->redPacketConfig->redPacketServerUrl = std::vector<std::string>{server.Url()};
    g->startPanl->setEnbal(false);

    gate->InitIsOrganicRedEnvelope();
    EXPECT_TRUE(g->isInit) << "the controller may send game-pass requests";
    auto listener = Abroad2Manager::redPacketListener;
    ASSERT_TRUE(dynamic_cast<TableRedpacketListener*>(listener.get()));
    EXPECT_EQ(listener->GetPlayerLevel(), 7);
    // The reward login shows the title's buttons again.
    ASSERT_TRUE(FramesUntil([&] { return Abroad2Manager::Instance()->isLoginSuccess; }, 10, 0.02f));
    EXPECT_TRUE(g->startPanl->play->gameObject()->activeSelf());

    // The money window closed: the controller's cooldown runs.
    listener->onCloseWaitOpen();
    EXPECT_TRUE(g->corSaret);
    EXPECT_FALSE(g->ispopred);

    // Ads through the puzzle's ad front, the caller told of each close.
    auto fake = testsupport::FakeAdAdapter::Install();
    fake->closeAtOnce = false;
    std::string closed;
    auto watcher = std::make_shared<VeskGames::ad::AdShowListener>();
    watcher->onCloseListener = [&](const std::string& position, VeskGames::ad::AdInfo*) { closed += position + ";"; };
    EXPECT_TRUE(listener->ShowRewardAD("OpenRed", watcher, true));
    fake->CloseLast();
    EXPECT_TRUE(listener->ShowInterstitialAD("CloseRedPacket", watcher));
    fake->CloseLast();
    EXPECT_EQ(closed, "OpenRed;CloseRedPacket;");
    fake->ready = false;
    EXPECT_FALSE(listener->ShowRewardAD("OpenRed", watcher, true));
    EXPECT_EQ(PuzzleADManager::Instance()->failedShowCount, 1) << "the ad front's no-video tip";
}

}  // namespace

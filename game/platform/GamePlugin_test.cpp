#include <gtest/gtest.h>

#include <functional>

#include "engine/host/AndroidJavaException.h"
#include "engine/host/HostRegistry.h"
#include "engine/host/desktop/HostOverlays.h"
#include "game/config/DefaultGameConfig.h"
#include "game/config/GameConfigHelper.h"
#include "game/platform/DeviceInfo.h"
#include "game/platform/DeviceUtils.h"
#include "game/platform/GamePlugin.h"
#include "tests/support/DesktopHostTest.h"

namespace {

using engine::host::AndroidJavaException;
using engine::host::HostRegistry;
using engine::host::desktop::DesktopHost;
using engine::host::desktop::HostOverlays;
using VeskGames::Config::GameConfigHelper;
using VeskGames::Utils::GamePlugin;

// `VKShow` is present but empty, which lets a test compare it with an absent key; there is no
// `imei` entry, and the IMEI test relies on that.
constexpr const char* kProfile = R"({
  "language": "pt_BR",
  "androidId": "9774d56d682e549c",
  "oaid": "oaid-1",
  "userAgent": "UA/1.0",
  "location": "-46.63,-23.55",
  "metaData": {"VKChannelID": "ch-7", "VKShow": ""},
  "screenDensity": 2.75,
  "deviceModel": "Phone X",
  "operatingSystem": "Android OS 12 / API-31",
  "deviceUniqueIdentifier": "0123456789abcdef0123456789abcdef",
  "advertisingId": "ad-123"
})";

struct TipsConfig : VeskGames::Config::DefaultGameConfig {
    explicit TipsConfig(bool open) { openNativeTips = open; }
};

class GamePluginTest : public testsupport::DesktopHostTest {
protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        // The configuration outlives a single test, so a value left by an earlier one would decide
        // whether tips show.
        GameConfigHelper::SetGameConfig(nullptr);
        ASSERT_TRUE(StartHost(kProfile));
    }
    void TearDown() override {
        GameConfigHelper::SetGameConfig(nullptr);
        DesktopHostTest::TearDown();
    }
};

TEST_F(GamePluginTest, AnswersComeFromTheProfileWithTheirLogLines) {
    EXPECT_EQ(GamePlugin::GetLanguage(), "pt_BR");
    EXPECT_TRUE(Logged("language===pt_BR"));
    EXPECT_EQ(GamePlugin::getAndroidMetaData("VKChannelID"), "ch-7");
    EXPECT_EQ(GamePlugin::getAndroidMetaData("VKShow"), "");
    // An absent key and a key with an empty value both give "", so a caller cannot tell them
    // apart.
    EXPECT_EQ(GamePlugin::getAndroidMetaData("Absent"), "");
    EXPECT_EQ(GamePlugin::GetUserAgent(), "UA/1.0");
    EXPECT_TRUE(Logged("GetUserAgent===UA/1.0"));
    EXPECT_EQ(GamePlugin::GetLongitudeAndLatitude(), "-46.63,-23.55");
    EXPECT_TRUE(Logged("GetLongitudeAndLatitude===-46.63,-23.55"));
    EXPECT_EQ(GamePlugin::GetOAID(), "oaid-1");
    EXPECT_EQ(GamePlugin::GetAndroidID(), "9774d56d682e549c");
    EXPECT_EQ(vesk::DeviceUtils::getDeviceIdfa(), "9774d56d682e549c");
    EXPECT_EQ(VeskGames::Utils::DeviceUtils::getDeviceIdfa(), "9774d56d682e549c");
    EXPECT_EQ(vesk::DeviceUtils::getDeviceUDID(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(VeskGames::Utils::DeviceUtils::getDeviceUDID(), "0123456789abcdef0123456789abcdef");
}

TEST_F(GamePluginTest, DensityConversionsUseTheProfileDensity) {
    // 10 × 2.75 = 27.5 rounds to 28, and on the way back 28 / 2.75 ≈ 10.18 rounds to 10.
    EXPECT_EQ(GamePlugin::Dp2Px(10), 28);
    EXPECT_EQ(GamePlugin::Px2Dp(28), 10);
    EXPECT_EQ(GamePlugin::Dp2Px(0), 0);
    DesktopHost::profile().screenDensity = 1.5f;
    // 3 × 1.5 = 4.5 gives 5, which truncation or rounding half to even would turn into 4; 5 / 1.5
    // ≈ 3.33 gives 3. The new density applies without restarting the host.
    EXPECT_EQ(GamePlugin::Dp2Px(3), 5);
    EXPECT_EQ(GamePlugin::Px2Dp(5), 3);
}

// The failure rules: which calls survive a host that lacks their class or
// method (answer "", error line) and which let the failure through.
TEST_F(GamePluginTest, HostFailuresAreCaughtOnlyWhereTheCallTableSays) {
    struct Case {
        const char* call;
        const char* hostClass;
        const char* member;  // null: the whole class is missing
        std::function<std::string()> run;
        const char* errorLine;  // null: the failure propagates
    };
    const char* plugin = "cn.vesk.plugin.GamePlugin";
    const char* web = "cn.vesk.game.android.WebViewPlugin";
    const char* secure = "android.provider.Settings$Secure";
    // Rows with a member remove that one method, rows with null remove the whole class. The
    // `secure` rows show that the same Android ID read is caught through GamePlugin::GetAndroidID
    // but propagates through either getDeviceIdfa.
    const Case cases[] = {
        {"GetLanguage", plugin, "GetLanguage", [] { return GamePlugin::GetLanguage(); }, "GetLanguage Error"},
        {"GetLanguage", plugin, nullptr, [] { return GamePlugin::GetLanguage(); }, "GetLanguage Error"},
        {"getAndroidMetaData", plugin, "getAndroidMetaData", [] { return GamePlugin::getAndroidMetaData("VKShow"); },
         "getAndroidMetaData Error"},
        {"GetLongitudeAndLatitude", plugin, "GetLongitudeAndLatitude",
         [] { return GamePlugin::GetLongitudeAndLatitude(); }, "GetLongitudeAndLatitude Error"},
        {"GetUserAgent", plugin, "GetUserAgent", [] { return GamePlugin::GetUserAgent(); }, "GetUserAgent Error"},
        {"GetOAID", "android.app.Activity", "GetOAID", [] { return GamePlugin::GetOAID(); }, "GetOAID Error"},
        {"GetIMEI", "android.telephony.TelephonyManager", nullptr, [] { return GamePlugin::GetIMEI(); },
         "GetIMEI Error"},
        {"GetAndroidID", secure, nullptr, [] { return GamePlugin::GetAndroidID(); }, "GetAndroidID Error"},
        {"Dp2Px", plugin, "Dp2Px", [] { return std::to_string(GamePlugin::Dp2Px(1)); }, nullptr},
        {"Dp2Px", plugin, nullptr, [] { return std::to_string(GamePlugin::Dp2Px(1)); }, nullptr},
        {"Px2Dp", plugin, "Px2Dp", [] { return std::to_string(GamePlugin::Px2Dp(1)); }, nullptr},
        {"ShowTips", plugin, "ShowTips", [] { GamePlugin::ShowTips("x", 0, true); return std::string(); }, nullptr},
        {"showCommentPrompt", web, "ShowComment", [] { GamePlugin::showCommentPrompt(); return std::string(); },
         nullptr},
        {"openWebView", web, nullptr, [] { GamePlugin::openWebView("https://a.example", "t"); return std::string(); },
         nullptr},
        {"vesk getDeviceIdfa", secure, "getString", [] { return vesk::DeviceUtils::getDeviceIdfa(); }, nullptr},
        {"VeskGames getDeviceIdfa", secure, nullptr, [] { return VeskGames::Utils::DeviceUtils::getDeviceIdfa(); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + (c.member ? " without its method" : " without its class"));
        // Each row starts the host again because the row before it removed a method or class that
        // this one may need.
        ASSERT_TRUE(StartHost(kProfile));
        // The log may already hold errors, so the check is on the increase: exactly one new line
        // containing " Error" per caught failure.
        int errorsBefore = CountLogged(" Error");
        if (c.member)
            HostRegistry::RemoveMember(c.hostClass, c.member);
        else
            HostRegistry::Unregister(c.hostClass);
        if (c.errorLine) {
            // The sentinel differs from "", so a call that throws cannot pass the comparison below
            // as an empty answer.
            std::string got = "(threw)";
            EXPECT_NO_THROW(got = c.run());
            EXPECT_EQ(got, "");
            // The façade joins the two texts without a separator, hence "GetOAID
            // ErrorAndroidJavaException: java.lang." for the GetOAID row.
            EXPECT_TRUE(Logged(std::string(c.errorLine) + "AndroidJavaException: java.lang."));
            EXPECT_EQ(CountLogged(" Error"), errorsBefore + 1);
        } else {
            EXPECT_THROW(c.run(), AndroidJavaException);
        }
    }
}

// A device that grants no permission answers with a SecurityException:
// an answer, logged below error level.
TEST_F(GamePluginTest, ImeiNeedsThePhonePermission) {
    const int errors = CountLogged(" Error");
    EXPECT_EQ(GamePlugin::GetIMEI(), "");
    EXPECT_TRUE(Logged("GetIMEI not granted: AndroidJavaException: java.lang.SecurityException"));
    EXPECT_EQ(CountLogged(" Error"), errors);
    DesktopHost::profile().imei = "861234567890123";
    EXPECT_EQ(GamePlugin::GetIMEI(), "861234567890123");
    EXPECT_TRUE(Logged("GetIMEI===861234567890123"));
}

TEST_F(GamePluginTest, NativeTipsNeedDebugOrTheRemoteConfigurationAllowingThem) {
    struct Case {
        bool isDebug;
        std::shared_ptr<VeskGames::Config::IGameConfig> config;
        bool shown;
    };
    // Only the non-debug rows depend on the configuration: none or a closed one blocks the toast,
    // an open one lets it through.
    const Case cases[] = {
        {false, nullptr, false},
        {true, nullptr, true},
        {false, std::make_shared<TipsConfig>(false), false},
        {true, std::make_shared<TipsConfig>(false), true},
        {false, std::make_shared<TipsConfig>(true), true},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        HostOverlays::Clear();
        GameConfigHelper::SetGameConfig(c.config);
        EXPECT_EQ(GameConfigHelper::IsRemoteConfigLoaded(), c.config != nullptr);
        // Neither log nor journal is cleared in this loop, so the numbered text keeps a row's
        // checks from matching an earlier toast. The index is incremented after use, so the rows
        // give "tip 0" to "tip 4".
        std::string text = "tip " + std::to_string(i++);
        GamePlugin::ShowTips(text, 0, c.isDebug);
        auto active = HostOverlays::Active();
        EXPECT_EQ(active.size(), c.shown ? 1u : 0u);
        EXPECT_EQ(Logged("[host] toast: " + text), c.shown);
        int hostCalls = 0;
        // `value` returns "" for entries without a method, and && stops there, so `args` is read
        // only for ShowTips calls.
        for (auto& l : JournalLines()) hostCalls += l.value("method", "") == "ShowTips" && l["args"][0] == text;
        EXPECT_EQ(hostCalls, c.shown ? 1 : 0) << "a gated tip never reaches the host";
    }
}

TEST_F(GamePluginTest, CommentPromptAndWebViewShowAsHostOverlays) {
    GamePlugin::showCommentPrompt();
    GamePlugin::openWebView("https://a.example/list", "Winners");
    auto active = HostOverlays::Active();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].kind, engine::host::desktop::HostOverlay::Kind::RatingPrompt);
    EXPECT_EQ(active[1].url, "https://a.example/list");
    EXPECT_EQ(active[1].title, "Winners");
}

TEST_F(GamePluginTest, DeviceInfoBuiltBeforeTheAttributionAnswerKeepsAnEmptyAdvertisingId) {
    // Construction requests the advertising id and copies the still empty answer; the callback
    // runs during the frame below. The record holds its own string, so the late answer cannot
    // reach it.
    vesk::DeviceInfo info;
    EXPECT_EQ(info.gps_adid, "");
    EXPECT_TRUE(Logged("++++++++++googleAdId="));
    EXPECT_FALSE(Logged("收到adjust获取googleId回调"));
    Frames(1);
    EXPECT_TRUE(Logged("+++++++++收到adjust获取googleId回调 结果为ad-123"));
    EXPECT_EQ(info.gps_adid, "") << "the record is never refreshed";
    // A later request still returns at once, before its answer.
    EXPECT_EQ(vesk::DeviceUtils::getGpsAdId(), "");

    EXPECT_EQ(info.Device, "android");
    EXPECT_EQ(info.DeviceType, "Phone X");
    EXPECT_EQ(info.DeviceVersion, "Android OS 12 / API-31");
    EXPECT_EQ(info.DeviceUDID, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(info.DeviceIdfa, "9774d56d682e549c");
    EXPECT_EQ(info.DeviceIdfv, "9774d56d682e549c");
    EXPECT_FALSE(info.AppVersion.empty());
    EXPECT_EQ(&vesk::DeviceInfo::Instance(), &vesk::DeviceInfo::Instance());
}

}  // namespace

/*
 * Tests how the app configuration is loaded, derived and queried on the desktop host. Most tests
 * pass a small JSON text to Load(), which starts a host with chosen meta-data and language, writes
 * the text as a resource and reads it through AppConfig::Instance(). Preferences, the log switch
 * and the cached record are shared by the whole process, so the fixture clears preferences around
 * each test, and several loops reset the engine between cases. Preferences outlive such a reset,
 * which the channel id test depends on.
 */
#include "game/config/AppConfig.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "tests/support/DesktopHostTest.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;
using engine::host::desktop::DesktopHost;
using nlohmann::json;
using VeskGames::BuildTools::Config::AppConfig;

class AppConfigTest : public testsupport::DesktopHostTest {
protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        // A channel id saved by an earlier test would otherwise win over the one this test
        // supplies.
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        // A full init() without debug and without VKShow leaves the log off, which would carry
        // over into the next test.
        engine::Log::SetEnabled(true);
        DesktopHostTest::TearDown();
        PlayerPrefs::DeleteAll();
    }
    // The host with these meta-data, and the record read from `text`.
    AppConfig* Load(const std::string& text, const std::string& channel = "", const std::string& show = "1",
                    const std::string& lang = "en_US") {
        json profile{{"language", lang}, {"metaData", {{"VKChannelID", channel}, {"VKShow", show}}}};
        // The host has to run before the record is read, because init() asks it for both meta-data
        // values. The default VKShow of "1" keeps the log on, so tests can look for logged lines.
        EXPECT_TRUE(StartHost(profile.dump()));
        WriteResource("Configs/TestAppConfig.json", text);
        // Resource names leave out the ".json" of the file. The call also drops a record cached by
        // an earlier Load(), so the new text is really read.
        AppConfig::SetResourcePath("Configs/TestAppConfig");
        return AppConfig::Instance();
    }
};

TEST_F(AppConfigTest, TheShippedRecordIsCompleteAndPointsAtTheLocalServer) {
    ASSERT_TRUE(StartHost());
    AppConfig* app = AppConfig::Instance();
    ASSERT_TRUE(app);
    EXPECT_FALSE(app->debug);
    EXPECT_EQ(app->adLoadTypeEnum, 2) << "Composite";
    ASSERT_TRUE(app->localizedConfigs);
    EXPECT_EQ(app->GetLocalizedConfig("cn")->configURL,
              "https://127.0.0.1:47443/config/cn/GameConfig.json?v={0}&t={1}");
    EXPECT_EQ(app->GetLocalizedConfig("en")->configURL,
              "https://127.0.0.1:47443/config/en/GameConfig.json?v={0}&t={1}");
    // Only the shape of the two keys is checked, as their values are set per build.
    ASSERT_EQ(app->PLAYER_DATA_ENCRYPT_KEY.size(), 10u);
    for (char c : app->PLAYER_DATA_ENCRYPT_KEY) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)));
    ASSERT_EQ(app->veskMd5Key.size(), 32u);
    for (char c : app->veskMd5Key) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)));
    EXPECT_EQ(app->reportServerUrl, "https://127.0.0.1:47443/") << "requests arrive as //report/login";
    EXPECT_EQ(app->errorReportUrl, "https://127.0.0.1:47443");
    // Every tracker runs on the desktop stand-ins; without an Adjust token new
    // installs do not wait for an attribution.
    EXPECT_TRUE(app->adjustKey.empty());
    for (const std::string* key : std::initializer_list<const std::string*>{&app->appFlyersKey, &app->trackingIOKey, &app->thinkingdataKey,
                                   &app->RangersAppLogId, &app->umengKey, &app->GetLocalizedConfig("en")->talkingDataKey})
        EXPECT_FALSE(key->empty());

    // The file names every member of the record, derived fields aside.
    const json file = json::parse(*engine::Resources::LoadText(AppConfig::kResourcePath));
    std::set<std::string> inFile, inRecord;
    for (auto& [k, v] : file.items()) inFile.insert(k);
    // A default record is enough, since only member names are compared. The sets must match both
    // ways: a field added to the JSON mapping needs an entry in the shipped file, and an entry
    // unknown to the record fails as well.
    const json record = json::parse(engine::json::Serialize(AppConfig{}));
    for (auto& [k, v] : record.items()) inRecord.insert(k);
    EXPECT_EQ(inFile, inRecord);
    EXPECT_EQ(AppConfig::ThinkingdatEventTable().size(), 18u);
    EXPECT_EQ(AppConfig::trackingIOEventDictShare().size(), 15u);
    // These two names are neighbours in the table, 15th and 16th, so together they pin the place
    // where the shared part ends.
    EXPECT_TRUE(AppConfig::trackingIOEventDictShare().count("Withdraw"));
    EXPECT_FALSE(AppConfig::trackingIOEventDictShare().count("Level_Start"));
}

TEST_F(AppConfigTest, AMissingOrMalformedRecordIsNullAndTriedAgain) {
    ASSERT_TRUE(StartHost());
    struct Case {
        const char* name;
        const char* text;  // null: no resource
        const char* logged;
    };
    const Case cases[] = {
        {"missing", nullptr, "the app configuration is missing"},
        {"not JSON", "{\"debug\": ", "Configs/Bad"},
        {"an array", "[1]", "Configs/Bad: expected object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case without text uses "Configs/BadAbsent", a name never written, so a file left by
        // another case cannot satisfy it.
        const std::string name = std::string("Configs/Bad") + (c.text ? "" : "Absent");
        if (c.text) WriteResource("Configs/Bad.json", c.text);
        AppConfig::SetResourcePath(name);
        // Lines are counted against a starting value because the cases share one log. Each failed
        // access must add exactly one line, which shows that a null result is not cached.
        const int before = CountLogged(c.logged);
        EXPECT_EQ(AppConfig::Instance(), nullptr);
        EXPECT_EQ(CountLogged(c.logged), before + 1);
        EXPECT_EQ(AppConfig::Instance(), nullptr);
        EXPECT_EQ(CountLogged(c.logged), before + 2) << "a later access tries again";
    }
    // The name that just failed now holds a valid text, so a remembered failure would show up
    // here.
    WriteResource("Configs/Bad.json", R"({"channelID": "ok"})");
    AppConfig::SetResourcePath("Configs/Bad");
    ASSERT_TRUE(AppConfig::Instance());
    EXPECT_EQ(AppConfig::Instance()->channelID, "ok");
}

// init() stops at an odd event list, before the channel log and the log
// switch; the Adjust list is checked only with an Adjust key.
TEST_F(AppConfigTest, InitStopsWhereTheFormatSays) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;  // null: init runs to its end
        bool adjustMapped;
    };
    const Case cases[] = {
        {"trackingIOEvent of 3 entries",
         R"({"trackingIOEvent": ["a", "b", "c"], "adjustKey": "k", "adjustTrackEvent": ["LevelStart", "tok1"]})",
         "热云事件配置长度必须是偶数!", false},
        {"odd adjust list with a key", R"({"adjustKey": "k", "adjustTrackEvent": ["LevelStart"]})",
         "adjust事件配置有误!", false},
        {"odd adjust list without a key", R"({"adjustTrackEvent": ["LevelStart", "tok1", "x"]})", nullptr, true},
        {"even lists", R"({"trackingIOEvent": ["LevelStart", "ls"], "adjustKey": "k",
                           "adjustTrackEvent": ["LevelStart", "tok1"]})", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log must be on when the case starts: init() writes the expected error to it, and a
        // case that stops early must leave it on for the check below.
        engine::Log::SetEnabled(true);
        const int channelLines = CountLogged("channelID is ");
        AppConfig* app = Load(c.text, "", "");  // no VKShow: a full init switches the log off
        // An early stop in init() still yields a record; only the later derivations are missing
        // from it.
        ASSERT_TRUE(app);
        if (c.error) {
            EXPECT_TRUE(Logged(c.error));
        }
        // In the third case "LevelStart" is mapped to "tok1" and the unpaired "x" is ignored,
        // because no Adjust key is set.
        EXPECT_EQ(app->GetAdjustTrackEvent("LevelStart").has_value(), c.adjustMapped);
        EXPECT_EQ(engine::Log::IsEnabled(), c.error != nullptr) << "the log switch runs last";
        engine::Log::SetEnabled(true);
        EXPECT_EQ(CountLogged("channelID is "), channelLines + (c.error ? 0 : 1));
    }
}

TEST_F(AppConfigTest, AThinkingDataListLogsAndQuitsThroughTheHook) {
    int quits = 0;
    // Set before Load(), since the hook is called from init() during the load; set later, the
    // default would already have asked the application to quit.
    AppConfig::SetQuitHook([&quits] { ++quits; });
    AppConfig* app = Load(R"({"thinkingdatEvent": ["a", "b"]})");
    ASSERT_TRUE(app);
    EXPECT_TRUE(Logged("移除thinkingdatEvent配置"));
    EXPECT_EQ(quits, 1);
    // The 18 pairs of the table are stored flat, name then translation, which makes 36 entries.
    // The file's own "a" is therefore unknown in the next check.
    EXPECT_EQ(app->thinkingdatEvent.size(), 36u) << "replaced by the built-in table";
    EXPECT_EQ(app->GetThinkingdatEvent("a"), std::nullopt);

    // Without a hook the desktop quits with a non-zero status.
    engine::Engine::Reset();
    engine::Application::quitRequested = false;
    ASSERT_TRUE(Load(R"({"thinkingdatEvent": ["a", "b"]})"));
    EXPECT_TRUE(engine::Application::quitRequested);
    EXPECT_EQ(engine::Application::exitCode, 3);
    // Both values are static, so they are put back to keep later tests from seeing a requested
    // quit.
    engine::Application::quitRequested = false;
    engine::Application::exitCode = 0;
}

TEST_F(AppConfigTest, TheLogSwitchFollowsDebugOrTheVKShowMetaData) {
    struct Case {
        bool debug;
        const char* show;
        bool on;
    };
    for (const Case& c : {Case{true, "", true}, Case{false, "1", true}, Case{false, "", false}}) {
        SCOPED_TRACE(std::string("debug ") + (c.debug ? "on" : "off") + ", VKShow \"" + c.show + "\"");
        engine::Engine::Reset();
        const int toasts = CountLogged("[host] toast: Debug模式");
        // Starts from the opposite of the expected state, so a load that never touches the switch
        // fails. It has to follow the reset, which turns the log on.
        engine::Log::SetEnabled(!c.on);
        ASSERT_TRUE(Load(json{{"debug", c.debug}}.dump(), "", c.show));
        EXPECT_EQ(engine::Log::IsEnabled(), c.on);
        engine::Log::SetEnabled(true);
        // The toast comes after init(), so in the debug case the log is already on again when it
        // is written, although the test had switched it off.
        EXPECT_EQ(CountLogged("[host] toast: Debug模式"), toasts + (c.debug ? 1 : 0)) << "debug builds say so";
    }
}

// The first channel id a device sees stays for the installation.
TEST_F(AppConfigTest, TheChannelIdIsSticky) {
    struct Step {
        const char* meta;
        const char* file;
        const char* expected;
    };
    const Step steps[] = {
        {"A", "file-1", "A"},       // first start: the meta-data wins over the file
        {"B", "file-1", "A"},       // a later version with another channel
        {"", "file-2", "A"},        // and one without the meta-data
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.meta);
        // Stands for a new start of the same installation: the cached record goes, the saved
        // channel id stays.
        engine::Engine::Reset();
        AppConfig* app = Load(json{{"channelID", s.file}}.dump(), s.meta);
        ASSERT_TRUE(app);
        // In the second step the member channelID is already "B", so this checks the saved id and
        // not the current meta-data.
        EXPECT_EQ(app->GetChannelID(), s.expected);
        EXPECT_EQ(PlayerPrefs::GetString(AppConfig::kChannelIdKey), s.expected);
    }
    // Clearing the preferences stands for a fresh installation. With no meta-data either, the
    // file's channelID is the one that gets saved.
    PlayerPrefs::DeleteAll();
    engine::Engine::Reset();
    AppConfig* fresh = Load(R"({"channelID": "from-file"})", "");
    EXPECT_EQ(fresh->GetChannelID(), "from-file");
    EXPECT_TRUE(Logged("channelID is from-file"));
}

TEST_F(AppConfigTest, TrackerNamesHonourTheMarkersAndTheTables) {
    AppConfig* app = Load(R"({"trackingIOEvent": ["LevelStart", "ls", "Withdraw", "wd-own"],
                              "adjustKey": "k", "adjustTrackEvent": ["LevelEnd", "tok-end"]})");
    ASSERT_TRUE(app);
    struct Row {
        const char* name;
        std::optional<std::string> thinking, trackingIO, adjust;
    };
    // A marker counts for one tracker only: "#S#" names go to ThinkingData and "#T#" names to
    // track IO, while the other lookups find no entry. Each marked name carries its marker twice
    // to show that all occurrences are removed.
    const Row rows[] = {
        {"EnterGame", "APP_Open", "APP_Open", std::nullopt},  // the built-in and the shared table
        {"#S#One#S#Off", "OneOff", std::nullopt, std::nullopt},
        {"#T#Mile#T#stone", std::nullopt, "Milestone", std::nullopt},
        {"Get_Coin", "Get_Coin", std::nullopt, std::nullopt},  // not among the 15 shared pairs
        {"LevelStart", std::nullopt, "ls", std::nullopt},
        {"Withdraw", "Withdraw", "wd-own", std::nullopt},      // the file's pair before the shared one
        {"LevelEnd", std::nullopt, std::nullopt, "tok-end"},
        {"Unknown", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(app->GetThinkingdatEvent(r.name), r.thinking);
        EXPECT_EQ(app->GetTrackingIOEvent(r.name), r.trackingIO);
        EXPECT_EQ(app->GetAdjustTrackEvent(r.name), r.adjust);
    }
}

TEST_F(AppConfigTest, TheLanguageEntryComesFromTheDeviceLanguage) {
    const std::string both = R"({"localizedConfigs": [{"lang": "en", "configURL": "E"}, {"lang": "cn", "configURL": "C"}]})";
    const std::string enOnly = R"({"localizedConfigs": [{"lang": "en", "configURL": "E"}]})";
    struct Case {
        const char* lang;
        std::string text;
        const char* url;  // null: no entry
    };
    const Case cases[] = {
        {"pt_BR", both, "E"},
        {"zh_CN", both, "C"},
        {"zh_TW", both, "C"},
        {"zh_CN", enOnly, "E"},  // no "cn" entry: the first
        {"zh_CN", R"({"localizedConfigs": []})", nullptr},
        {"en_US", "{}", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.text);
        // Each case needs a host with its own device language and a record read anew.
        engine::Engine::Reset();
        AppConfig* app = Load(c.text, "", "1", c.lang);
        ASSERT_TRUE(app);
        const auto* entry = app->GetLocalizedConfig();
        if (!c.url) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->configURL, c.url);
    }
    // The last case ran with "en_US" and an empty record, so the answer comes from the device
    // language and not from the configured entries.
    EXPECT_EQ(AppConfig::lang(), "en");
}

TEST_F(AppConfigTest, AnUnknownLoadTypeIsLoggedAndCountsAsNone) {
    AppConfig* app = Load(R"({"adLoadType": "Sideways"})");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->adLoadTypeEnum, 0);
    EXPECT_TRUE(Logged("adLoadType \"Sideways\" is none of"));
    // Drops the first record before the second load. "PercentEach" is the last of the four names,
    // at index 3.
    engine::Engine::Reset();
    EXPECT_EQ(Load(R"({"adLoadType": "PercentEach"})")->adLoadTypeEnum, 3);
}

}  // namespace

TEST_F(AppConfigTest, TheReportAddressesFollowTheServerFlag) {
    const char* record = R"({"reportServerUrl": "https://127.0.0.1:47443/", "errorReportUrl": "https://127.0.0.1:47443",
                            "PLAYER_DATA_ENCRYPT_KEY": "1234567890"})";
    // Given before the load, so the base is applied while the record is being read. Its trailing
    // slash is cut, which is why the first address below ends in one "/" and not two.
    AppConfig::SetServerBase("http://127.0.0.1:5000/");
    AppConfig* app = Load(record);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->reportServerUrl, "http://127.0.0.1:5000/");
    // This address has no path, so the result is the base alone, without a slash.
    EXPECT_EQ(app->errorReportUrl, "http://127.0.0.1:5000");
    AppConfig::SetServerBase("https://127.0.0.1:6000");
    // The pointer from the earlier load is still good, since SetServerBase() edits the cached
    // record in place and does not reload it.
    EXPECT_EQ(app->reportServerUrl, "https://127.0.0.1:6000/") << "a loaded record follows too";
    // Text without "://" has no origin to replace, and an empty base replaces nothing; both come
    // back unchanged.
    EXPECT_EQ(AppConfig::WithServer("not an address", "https://h"), "not an address");
    EXPECT_EQ(AppConfig::WithServer("https://a:1/x?y", ""), "https://a:1/x?y");
}

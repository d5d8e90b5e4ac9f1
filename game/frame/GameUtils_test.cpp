/*
 * Exercises the helpers against a desktop host with a controllable clock and a preference store on
 * disk. Identifier tests reopen the store to tell saved values from remembered ones, the draw test
 * replays seeds to predict results, and the time test pins the time zone so that local conversions
 * give fixed numbers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/host/HostRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/GameUtils.h"
#include "tests/support/DesktopHostTest.h"

namespace {

using engine::PlayerPrefs;
using VeskGames::Utils::DateTime;
using VeskGames::Utils::GameUtils;

class GameUtilsTest : public testsupport::DesktopHostTest {
protected:
    // Closes and reopens the same file, as an app restart would, so a value read afterwards must
    // have been saved.
    void RestartStore() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dataDir + "/prefs.db"));
    }
};

TEST_F(GameUtilsTest, UdidIsUuidDashMillisecondsMadeOnceAndKeptAcrossRestarts) {
    std::string udid = GameUtils::GetUDID();
    // The fixed 4 and the [89ab] digit are the version and variant marks of a random UUID. The
    // suffix is the fixture's starting clock value.
    EXPECT_TRUE(std::regex_match(
        udid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}-1700000000000")))
        << udid;
    EXPECT_EQ(PlayerPrefs::GetString("__CommonUtils_UDID___"), udid);
    // With the clock moved, an identifier made again would also differ in its suffix.
    clockMs += 5000;
    EXPECT_EQ(GameUtils::GetUDID(), udid);
    RestartStore();
    EXPECT_EQ(GameUtils::GetUDID(), udid);

    // A new install gets a new one.
    PlayerPrefs::DeleteAll();
    EXPECT_NE(GameUtils::GetUDID(), udid);
}

TEST_F(GameUtilsTest, AccountIsTheAndroidIdOrAStoredRandomHexWithoutIt) {
    ASSERT_TRUE(StartHost(R"({"androidId": "9774d56d682e549c"})"));
    EXPECT_EQ(GameUtils::GetAccount(), "9774d56d682e549c");
    EXPECT_FALSE(PlayerPrefs::HasKey("vesk_account")) << "the Android ID is not stored";

    struct Case {
        const char* what;
        const char* profile;
        bool dropSettings;
    };
    // Two ways to have no Android ID: the device reports an empty one, or the settings class
    // cannot be found.
    for (const Case& c : {Case{"device without Android ID", R"({"androidId": ""})", false},
                          Case{"host without the settings class", R"({"androidId": "x"})", true}}) {
        SCOPED_TRACE(c.what);
        // Removes the account stored by the previous case, so each case has to generate its own.
        PlayerPrefs::DeleteAll();
        ASSERT_TRUE(StartHost(c.profile));
        // The profile still names an ID here, so falling back to the stored account shows that the
        // missing class is what counts.
        if (c.dropSettings) engine::host::HostRegistry::Unregister("android.provider.Settings$Secure");
        std::string account = GameUtils::GetAccount();
        EXPECT_TRUE(std::regex_match(account, std::regex("[0-9a-f]{32}"))) << account;
        EXPECT_EQ(GameUtils::GetAccount(), account);
        RestartStore();
        EXPECT_EQ(GameUtils::GetAccount(), account);
        EXPECT_EQ(PlayerPrefs::GetString("vesk_account"), account);
    }
}

TEST_F(GameUtilsTest, UserLabelIsTheStoredPreference) {
    EXPECT_EQ(GameUtils::GetUserLabel(), "");
    PlayerPrefs::SetString("userLabel", "B");
    EXPECT_EQ(GameUtils::GetUserLabel(), "B");
}

TEST_F(GameUtilsTest, WeightRandomFollowsTheRunningSum) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        // The sum is 5 and the running sum stays 0 until index 2, so each draw from 0 to 4 lands
        // there.
        ASSERT_EQ(GameUtils::WeightRandom({0, 0, 5}), 2);
        ASSERT_NE(GameUtils::WeightRandom({2, 0, 1}), 1) << "a zero weight is never drawn";
    }
    EXPECT_EQ(GameUtils::WeightRandom({}), -1);
    EXPECT_EQ(GameUtils::WeightRandom({0, 0, 0}), -1);

    // Weights 1 and 3: the draw 0 picks index 0, the draws 1..3 pick index 1.
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        // Seeding twice with the same value lets the test see the number WeightRandom is about to
        // draw. This relies on WeightRandom making a single Range(0, 4) call, 4 being the sum of 1
        // and 3.
        int r = engine::Random::Range(0, 4);
        engine::Random::InitState(seed);
        int got = GameUtils::WeightRandom({1, 3});
        ASSERT_EQ(got, r == 0 ? 0 : 1) << "draw " << r;
        seen.insert(r);
    }
    // Confirms that the seeds produced all four draws, so both sides of the boundary between the
    // two weights were tested.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(GameUtils, DictionaryToJsonWritesAFlatEscapedObject) {
    EXPECT_EQ(GameUtils::DictionaryToJson(std::map<std::string, std::string>{}), "{}");
    EXPECT_EQ(GameUtils::DictionaryToJson(std::map<std::string, std::string>{{"a", "b"}}), R"({"a": "b"})");
    // Enumeration order is kept.
    std::vector<std::pair<std::string, std::string>> ordered{{"z", "1"}, {"a", "2"}};
    // A std::map would sort "a" first. The template accepts a vector of pairs because it only
    // iterates and unpacks each entry.
    EXPECT_EQ(GameUtils::DictionaryToJson(ordered), R"({"z": "1","a": "2"})");

    std::string tricky = std::string("say \"hi\"\\ C:\\dir\n\t\r\b\f") + char(1) + char(0x1f) + "é";
    std::map<std::string, std::string> m{{"k\"ey", tricky}};
    std::string text = GameUtils::DictionaryToJson(m);
    EXPECT_EQ(text, "{\"k\\\"ey\": \"say \\\"hi\\\"\\\\ C:\\\\dir\\n\\t\\r\\b\\f\\u0001\\u001fé\"}");
    // Parsing with a separate JSON library shows that the text is valid and restores the original
    // bytes.
    auto parsed = nlohmann::json::parse(text);
    EXPECT_EQ(parsed["k\"ey"], tricky);
}

TEST(GameUtils, CapitializeUpperCasesOnlyTheFirstCharacter) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"abc", "Abc"}, Case{"", ""}, Case{"a", "A"}, Case{"Abc", "Abc"},
                          Case{"aBC dEF", "ABC dEF"}, Case{"1abc", "1abc"}})
        EXPECT_EQ(GameUtils::Capitialize(c.in), c.out) << c.in;
}

// Runs with a fixed time zone (UTC+8, no daylight saving) and restores it.
class FixedZone {
public:
    explicit FixedZone(const char* tz) {
        // Copied into a string because setenv may invalidate the pointer from getenv. An empty
        // optional means TZ was unset, so the destructor removes it again.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library's time functions pick up the changed variable.
        tzset();
    }
    ~FixedZone() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(GameUtilsTest, TimeHelpersUseTheDeviceClockAndTheLocalZone) {
    EXPECT_EQ(GameUtils::CurrentTimeMillis(), 1'700'000'000'000);
    clockMs += 1234;
    EXPECT_EQ(GameUtils::CurrentTimeMillis(), 1'700'000'001'234);
    EXPECT_EQ(GameUtils::DAY_IN_MILLIS, 24 * GameUtils::HOUR_IN_MILLIS);
    EXPECT_EQ(GameUtils::HOUR_IN_MILLIS, 60 * GameUtils::MINUTE_IN_MILLIS);

    // POSIX counts the offset westward, so -8 means eight hours ahead of UTC.
    FixedZone zone("CST-8");
    EXPECT_EQ(GameUtils::ToUnixTimestamp(GameUtils::Jan1st1970), 0);
    // The 999 ms are dropped, not rounded up to the next second.
    EXPECT_EQ(GameUtils::ToUnixTimestamp({2023, 11, 14, 22, 13, 20, 999, DateTime::Kind::Utc}), 1700000000);
    // 06:13:20 on the 15th at UTC+8 is 22:13:20 on the 14th in UTC, the same instant as above.
    EXPECT_EQ(GameUtils::ToUnixTimestamp({2023, 11, 15, 6, 13, 20, 0, DateTime::Kind::Local}), 1700000000);
    EXPECT_EQ(GameUtils::ToUnixTimestamp({2023, 11, 15, 6, 13, 20, 0, DateTime::Kind::Unspecified}), 1700000000)
        << "an unmarked value is local time";
    EXPECT_EQ(GameUtils::ToLocalDateTime(1700000000),
              (DateTime{2023, 11, 15, 6, 13, 20, 0, DateTime::Kind::Local}));
    EXPECT_EQ(GameUtils::ToUnixTimestamp(GameUtils::ToLocalDateTime(1234567890)), 1234567890);
}

TEST_F(GameUtilsTest, DebugLogStateSwitchesTheEngineLog) {
    GameUtils::DebugLogState(false);
    engine::Log::Info("hidden line");
    GameUtils::DebugLogState(true);
    engine::Log::Info("shown line");
    EXPECT_FALSE(Logged("hidden line"));
    EXPECT_TRUE(Logged("shown line"));
}

TEST(GameUtils, PreferenceKeysAreSpelledAsStored) {
    // The literals are spelled out because a changed key would leave values stored under the old
    // one unread.
    EXPECT_STREQ(GameUtils::CommonUtils_UDID, "__CommonUtils_UDID___");
    EXPECT_STREQ(GameUtils::CommonUtils_UserType, "Red_User_Type");
    EXPECT_STREQ(GameUtils::CommonUtils_SubUserType, "Red_Sub_User_Type");
}

}  // namespace

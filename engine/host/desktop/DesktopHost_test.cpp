/*
 * Drives the host as the game does, through AndroidJavaClass and AndroidJavaObject, and compares
 * the answers with the profile, the log, the overlays and the journal. The fixture supplies
 * StartHost, the data folder and the clock. Two helpers each make a fixed chain of bridge calls,
 * and the journal test relies on the exact order of those calls. Several tests start the host more
 * than once, which also checks that a new start replaces the earlier state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>

#include "engine/host/AndroidJavaObject.h"
#include "engine/host/HostRegistry.h"
#include "engine/host/SystemInfo.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/host/desktop/HostOverlays.h"
#include "engine/host/desktop/detail/AndroidClasses.h"
#include "tests/support/DesktopHostTest.h"

namespace {

using engine::host::AndroidJavaClass;
using engine::host::AndroidJavaObject;
using engine::host::desktop::DesktopHost;
using engine::host::desktop::HostOverlay;
using engine::host::desktop::HostOverlays;

// Sets (or unsets, for null) locale variables for one scope.
class ScopedEnv {
public:
    // Takes name and value pairs and applies them in order, remembering what each name held
    // before.
    ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (auto& [name, value] : vars) {
            const char* old = std::getenv(name);
            // The old value is copied into a string at once, because the pointer from getenv may
            // not survive the setenv below. nullopt records "was not set", which differs from an
            // empty value.
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    // Restores the saved state, and removes a variable that did not exist before instead of
    // leaving it empty.
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Makes three journalled calls in this order: currentActivity, getContentResolver, getString. The
// resolver is an argument of getString, so its call finishes first.
std::string HostAndroidId() {
    AndroidJavaObject activity = AndroidJavaClass(engine::host::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
    return AndroidJavaClass("android.provider.Settings$Secure")
        .CallStatic<std::string>("getString", activity.Call<AndroidJavaObject>("getContentResolver"), "android_id");
}

// Makes two journalled calls, getInstance and then GetLanguage.
std::string HostLanguage() {
    return AndroidJavaClass("cn.vesk.plugin.GamePlugin")
        .CallStatic<AndroidJavaObject>("getInstance")
        .Call<std::string>("GetLanguage");
}

using DesktopHostTest = testsupport::DesktopHostTest;

TEST_F(DesktopHostTest, DefaultProfileIsCreatedOnceAndKeepsItsIdentifiersAcrossRestarts) {
    ASSERT_TRUE(StartHost());
    std::string path = dataDir + "/device_profile.json";
    EXPECT_EQ(DesktopHost::profilePath(), path);
    // The raw text is kept, not only the parsed values, so that the check after the restart can
    // compare the file byte for byte.
    std::string first = ReadText(path);
    auto json = nlohmann::json::parse(first);
    std::string androidId = json["androidId"];
    // regex_match must cover the whole string, so this demands exactly 16 lowercase hex digits,
    // not just 16 somewhere inside.
    EXPECT_TRUE(std::regex_match(androidId, std::regex("[0-9a-f]{16}"))) << androidId;
    EXPECT_TRUE(std::regex_match(json["deviceUniqueIdentifier"].get<std::string>(), std::regex("[0-9a-f]{32}")));
    EXPECT_FALSE(json["oaid"].get<std::string>().empty());
    EXPECT_FALSE(json["advertisingId"].get<std::string>().empty());
    EXPECT_TRUE(json["imei"].is_null()) << "the default device has no phone permission";
    EXPECT_TRUE(json["language"].is_null()) << "the language follows the desktop locale";
    // The file and the bridge must agree: the id written to disk is the one the host class
    // answers.
    EXPECT_EQ(HostAndroidId(), androidId);
    EXPECT_EQ(engine::host::SystemInfo::deviceUniqueIdentifier, json["deviceUniqueIdentifier"]);

    DesktopHost::Stop();
    ASSERT_TRUE(StartHost());
    EXPECT_EQ(ReadText(path), first) << "a restart reads the profile, it does not rewrite it";
    EXPECT_EQ(HostAndroidId(), androidId);

    // Another install (data folder) gets its own identifiers.
    std::string other = dataDir + "/other";
    std::filesystem::create_directories(other);
    // The default profile is looked up under persistentDataPath at each start, so changing the
    // folder is enough to act as a new install.
    engine::Application::persistentDataPath = other;
    ASSERT_TRUE(StartHost());
    EXPECT_NE(HostAndroidId(), androidId);
    engine::Application::persistentDataPath = dataDir;
}

TEST_F(DesktopHostTest, LanguageComesFromOverrideThenProfileThenDesktopLocale) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* profile;
        const char* override;
        const char* expected;
    };
    // The first three columns are the environment, with null for unset. In the second row LC_ALL
    // wins over LANG, giving de_DE. An empty language in the profile counts as none, so that row
    // falls through to the locale and gives pt_BR, while the override es_MX beats the profile's
    // in_ID.
    const Case cases[] = {
        {nullptr, nullptr, "pt_BR.UTF-8", "", "", "pt_BR"},
        {"de_DE.UTF-8", nullptr, "fr_FR.UTF-8", "", "", "de_DE"},
        {nullptr, "th_TH.UTF-8", "fr_FR.UTF-8", "", "", "th_TH"},
        {nullptr, nullptr, "vi_VN@euro", "", "", "vi_VN"},
        {nullptr, nullptr, "C", "", "", "en_US"},
        {nullptr, nullptr, "C.UTF-8", "", "", "en_US"},
        {nullptr, nullptr, nullptr, "", "", "en_US"},
        {nullptr, nullptr, "pt_BR.UTF-8", R"({"language": "in_ID"})", "", "in_ID"},
        {nullptr, nullptr, "pt_BR.UTF-8", R"({"language": ""})", "", "pt_BR"},
        {nullptr, nullptr, "pt_BR.UTF-8", R"({"language": "in_ID"})", "es_MX", "es_MX"},
        {nullptr, nullptr, nullptr, "", "ms_MY", "ms_MY"},
    };
    for (const Case& c : cases) {
        // A null lang is shown as "-", since a std::string must not be built from a null pointer.
        SCOPED_TRACE(std::string(c.lang ? c.lang : "-") + " / " + c.profile + " / " + c.override);
        // Has to be in place before StartHost, because the locale is read during the start. It
        // goes out of scope with each row, so no row sees the variables of another.
        ScopedEnv env{{"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        StartHost(c.profile, c.override);
        EXPECT_EQ(DesktopHost::language(), c.expected);
        // Asks again through the bridge, to show that GetLanguage answers the same tag as the C++
        // accessor.
        EXPECT_EQ(HostLanguage(), c.expected);
    }
}

TEST_F(DesktopHostTest, UnusableGivenProfileFallsBackToTheDefaultProfile) {
    // The result is false although the host is running: it only tells that the requested profile
    // was not used.
    EXPECT_FALSE(DesktopHost::Start(dataDir + "/absent.json", ""));
    EXPECT_TRUE(Logged("Device profile cannot be read: " + dataDir + "/absent.json"));
    EXPECT_EQ(DesktopHost::profilePath(), dataDir + "/device_profile.json");

    // Cut off in the middle of an object, so this fails in parsing, where the case above fails in
    // reading.
    EXPECT_FALSE(StartHost("{\"androidId\": "));
    EXPECT_EQ(DesktopHost::profilePath(), dataDir + "/device_profile.json");
    // The answers come from the default file too, not just the reported path.
    EXPECT_EQ(HostAndroidId(), nlohmann::json::parse(ReadText(dataDir + "/device_profile.json"))["androidId"]);

    // A bad value costs only its field; a density that cannot divide is replaced.
    ASSERT_TRUE(StartHost(R"({"androidId": 5, "screenDensity": 0, "oaid": "o-1"})"));
    EXPECT_EQ(DesktopHost::profile().androidId, "");
    EXPECT_EQ(DesktopHost::profile().oaid, "o-1");
    EXPECT_EQ(DesktopHost::profile().screenDensity, 3.0f);
    EXPECT_TRUE(Logged("screenDensity must be a positive number"));
}

TEST_F(DesktopHostTest, HostOverlaysRecordToastsPromptAndWebViewWithoutOpeningABrowser) {
    ASSERT_TRUE(StartHost(R"({"language": "en_US"})"));
    std::vector<std::string> opened;
    // Replaces xdg-open, so no real browser can start and each address that gets through is
    // recorded.
    DesktopHost::SetBrowserOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    AndroidJavaObject plugin = AndroidJavaClass("cn.vesk.plugin.GamePlugin").CallStatic<AndroidJavaObject>("getInstance");
    AndroidJavaObject web =
        AndroidJavaClass("cn.vesk.game.android.WebViewPlugin").CallStatic<AndroidJavaObject>("getInstance");

    plugin.Call("ShowTips", "one", 0);
    plugin.Call("ShowTips", "two", 1);  // replaces the first
    web.Call("ShowComment");
    web.Call("openWebView", "https://example.com/winners", "Winners");
    auto active = HostOverlays::Active();
    // Four calls leave three overlays, as the second toast took the place of the first. An
    // assertion, because the lines below index up to 2.
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[0].kind, HostOverlay::Kind::Toast);
    EXPECT_EQ(active[0].text, "two");
    // The last argument of ShowTips picks the duration: 1 gave the long one, counted from the
    // test's own clock.
    EXPECT_EQ(active[0].expiresAtMs, clockMs + HostOverlays::kLongToastMs);
    EXPECT_EQ(active[1].kind, HostOverlay::Kind::RatingPrompt);
    EXPECT_EQ(active[2].url, "https://example.com/winners");
    EXPECT_EQ(active[2].title, "Winners");
    EXPECT_TRUE(Logged("[host] toast: two"));
    EXPECT_TRUE(Logged("[host] web view: Winners https://example.com/winners"));
    EXPECT_TRUE(opened.empty()) << "the profile does not allow the browser";

    // Moves the clock exactly to the expiry time, so this also fixes the boundary: a toast is gone
    // at that moment, not one millisecond later.
    clockMs += HostOverlays::kLongToastMs;
    active = HostOverlays::Active();
    ASSERT_EQ(active.size(), 2u) << "the toast expired, the prompt and web view stay";
    // Index 1 is now the web view, since the expired toast no longer takes a place; the rating
    // prompt remains.
    HostOverlays::Dismiss(active[1].id);
    EXPECT_EQ(HostOverlays::Active().size(), 1u);

    // Changed on the running host without a restart, which works because the profile is read at
    // call time.
    DesktopHost::profile().webViewOpensBrowser = true;
    web.Call("openWebView", "javascript:alert(1)", "x");
    web.Call("openWebView", "https://a.example/x y", "x");
    web.Call("openWebView", "http://a.example/ok?q=1", "x");
    // Only the last of the three gets through: the first has another scheme, and the second is
    // https but contains a space.
    EXPECT_EQ(opened, (std::vector<std::string>{"http://a.example/ok?q=1"}));
    EXPECT_TRUE(Logged("not an http(s) address, not opened: javascript:alert(1)"));
}

TEST_F(DesktopHostTest, JournalStartsWithTheStartLineAndListsEveryHostCall) {
    ASSERT_TRUE(StartHost(R"({"language": "pt_BR", "androidId": "a1"})"));
    HostLanguage();
    HostAndroidId();
    // The failed lookup is expected to throw. It is swallowed here because the test is about the
    // line it leaves in the journal.
    try {
        AndroidJavaClass("cn.vesk.plugin.Absent");
    } catch (const engine::host::AndroidJavaException&) {
    }
    auto lines = JournalLines();
    // One start line and five calls make six, which covers the highest fixed index used below, 5.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0]["kind"], "start");
    EXPECT_EQ(lines[0]["language"], "pt_BR");
    std::vector<std::string> methods;
    for (auto& l : lines)
        if (l.contains("method")) methods.push_back(l["method"]);
    // The failed class lookup adds no entry here, as its line has no "method" key.
    EXPECT_EQ(methods, (std::vector<std::string>{"getInstance", "GetLanguage", "currentActivity",
                                                 "getContentResolver", "getString"}));
    EXPECT_EQ(lines[2]["result"], "pt_BR");
    EXPECT_EQ(lines[5]["args"][1], "android_id");
    EXPECT_EQ(lines[5]["result"], "a1");
    EXPECT_EQ(lines.back()["error"], "java.lang.ClassNotFoundException: cn.vesk.plugin.Absent");

    // A restart begins a fresh journal.
    ASSERT_TRUE(StartHost(R"({"language": "pt_BR"})"));
    // Just the new start line: nothing from the first run remains.
    EXPECT_EQ(JournalLines().size(), 1u);
}

TEST(DesktopHostRules, LocaleTagsAndDensityRounding) {
    struct Tag {
        const char* value;
        const char* tag;
    };
    // "C" and "POSIX" name no language, and the last value is refused whole because of its ";" and
    // space rather than trimmed to "en_US".
    for (const Tag& t : std::initializer_list<Tag>{{"en_US.UTF-8", "en_US"}, {"pt_BR", "pt_BR"},
                                                   {"sr_RS@latin", "sr_RS"}, {"C", ""}, {"POSIX", ""},
                                                   {"", ""}, {"en_US;rm -rf", ""}})
        EXPECT_EQ(DesktopHost::TagFromLocale(t.value), t.tag) << t.value;

    using engine::host::desktop::detail::DpToPx;
    using engine::host::desktop::detail::PxToDp;
    EXPECT_EQ(DpToPx(10, 2.75f), 28);  // 27.5 rounds up
    EXPECT_EQ(DpToPx(0, 2.75f), 0);
    // 3 * 1.5 is 4.5 and gives 5, so halves go up; rounding to the even neighbour would give 4.
    EXPECT_EQ(DpToPx(3, 1.5f), 5);
    // 28 / 2.75 is about 10.18, so the 28 pixels from above come back as 10. The next two show
    // both sides of a half: 1/3 goes to 0 and 2/3 to 1.
    EXPECT_EQ(PxToDp(28, 2.75f), 10);
    EXPECT_EQ(PxToDp(1, 3.0f), 0);
    EXPECT_EQ(PxToDp(2, 3.0f), 1);
    // The product is 6,000,000,000, far above the largest 32-bit int, so the result stops at that
    // limit.
    EXPECT_EQ(DpToPx(2'000'000'000, 3.0f), 2147483647) << "clamped, never overflowing";
}

}  // namespace

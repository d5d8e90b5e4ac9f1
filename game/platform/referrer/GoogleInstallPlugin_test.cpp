/*
 * Runs the referrer bridge against a desktop host that answers with a chosen text after a chosen
 * delay. Host sets that answer, Expression installs the organic rule, and HostAsked counts the
 * requests in the host's journal. One test checks the parsing alone; the others follow a request
 * through Init, GetInstallStatus and the frames in which the answer arrives. Stored preferences
 * are cleared around each test, since a referrer left behind would keep Init from asking.
 */
#include "game/platform/referrer/GoogleInstallPlugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "tests/support/DesktopHostTest.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"
#include "tests/support/RecordingTracker.h"

namespace {

using engine::PlayerPrefs;
using nlohmann::json;

class GoogleInstallPluginTest : public testsupport::DesktopHostTest {
protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        // Makes each test a fresh installation: no stored referrer, no verdict and no flag for
        // events already sent.
        PlayerPrefs::DeleteAll();
        tracker = testsupport::RecordingTracker::Install();
    }
    void TearDown() override {
        DesktopHostTest::TearDown();
        PlayerPrefs::DeleteAll();
    }
    // The host answers `referrer` after `delay` seconds.
    void Host(const std::string& referrer, float delay = 0) {
        ASSERT_TRUE(StartHost(json{{"installReferrer", referrer}, {"installReferrerDelay", delay}}.dump()));
    }
    // The organic rule of the current configuration.
    static void Expression(const std::string& expression) {
        auto config = std::make_shared<GameConfig>();
        config->organicEvalExpression = expression;
        // Replaces the whole configuration object. CheckState fetches the configuration for each
        // verdict, so the new rule holds from the next request on without another Init.
        VeskGames::Config::ConfigManager<GameConfig>::Instance()->config = config;
    }
    static GoogleInstallPlugin* plugin() { return GoogleInstallPlugin::Instance(); }
    int HostAsked() const {
        int n = 0;
        // Each match adds 1 as a bool turned into an int; the "" default lets journal lines
        // without a "method" count as 0.
        for (auto& l : JournalLines()) n += l.value("method", "") == "CheckApkSource";
        return n;
    }

    std::shared_ptr<testsupport::RecordingTracker> tracker;
};

// The five campaign values as the verdict sees them.
TEST_F(GoogleInstallPluginTest, TheReferrerPartsGiveTheCampaignValues) {
    // The loop adds 596 filler parts of 110 characters to pass 64 KB. With the medium placed last,
    // its lookup has to walk through all of them, while the source is found in the first part.
    std::string big = "utm_source=big";
    while (big.size() < (64u << 10)) big += "&utm_term=" + std::string(100, 'x');
    big += "&utm_medium=cpc";
    struct Case {
        const char* name;
        std::string referrer;
        std::vector<std::string> values;  // utmSource, utmContent, utmCampaign, anId, utmMedium
    };
    // "xanid=5" answers for anid because the name may stand anywhere in a part. In
    // "utm_source_x&utm_source=late" the first part already contains the name but has no "=", so
    // the search ends there with "" and never reaches "late".
    const Case cases[] = {
        {"all five", "utm_source=google-play&utm_content=c&utm_campaign=summer&anid=admob&utm_medium=organic",
         {"google-play", "c", "summer", "admob", "organic"}},
        {"empty", "", {"", "", "", "", ""}},
        {"substring match", "xanid=5&utm_source=s", {"s", "", "", "5", ""}},
        {"value up to the next =", "utm_source=a=b&utm_medium=m", {"a", "", "", "", "m"}},
        {"a part without =", "utm_source&utm_medium=cpc", {"", "", "", "", "cpc"}},
        {"the first part that names it", "utm_source_x&utm_source=late", {"", "", "", "", ""}},
        {"empty parts", "&&utm_source=s&&&utm_medium=&", {"s", "", "", "", ""}},
        {"non-ASCII text", "utm_campaign=夏季促销&utm_source=商店", {"商店", "", "夏季促销", "", ""}},
        {"a 64 KB referrer", big, {"big", "", "", "", "cpc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Same order as the values in each case, since the loop below pairs them by index.
        const char* names[] = {GoogleInstallPlugin::KEY_UTM_SOURCE, GoogleInstallPlugin::KEY_UTM_CONTENT,
                               GoogleInstallPlugin::KEY_UTM_CAMPAIGN, GoogleInstallPlugin::KEY_ANID,
                               GoogleInstallPlugin::KEY_UTM_MEDIUM};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(GoogleInstallPlugin::ParamValue(c.referrer, names[i]), c.values[i]) << names[i];
    }
}

// The host's answer arrives after the profile's delay; the pending request
// then gets the verdict of the configured rule, and the two referrer
// events go out once per installation.
TEST_F(GoogleInstallPluginTest, TheHostAnswersLaterAndTheVerdictFollowsTheRule) {
    Host("utm_source=google-play&utm_medium=organic", 0.5f);
    Expression("utmMedium == \"organic\"");
    plugin()->Init();
    EXPECT_EQ(HostAsked(), 1);
    std::vector<bool> verdicts;
    plugin()->GetInstallStatus([&verdicts](bool organic) { verdicts.push_back(organic); });
    // 1.6 s is rounded, not cut, to whole seconds, which gives the "2" expected in the event
    // below.
    clockMs += 1600;  // the wall clock of the answer: 1.6 s after Init
    Frames(24);       // 0.4 s
    EXPECT_TRUE(verdicts.empty()) << "pending until the host answers";
    EXPECT_EQ(GoogleInstallPlugin::InstallReferrer(), "");
    // At 1/60 s a frame, these 12 bring the total to 36 frames or 0.6 s, past the host's delay of
    // 0.5 s.
    Frames(12);
    ASSERT_EQ(verdicts, std::vector<bool>{true});
    EXPECT_TRUE(Logged("GoogleInstallPlugin.getInstallReferrerutm_source=google-play&utm_medium=organic"));
    // The log line joins labels and values without separators, so the empty content, campaign and
    // anId show as bare labels in a row.
    EXPECT_TRUE(Logged("utmSource:google-playutmContentutmCampaignanIdutmMediumorganic"));
    EXPECT_TRUE(Logged("InstallReferrer===自然量"));
    EXPECT_TRUE(GoogleInstallPlugin::isOrganic());
    ASSERT_EQ(tracker->Count("GoogleInstallReferrerOrganicJudgement"), 1);
    EXPECT_EQ(tracker->Last("GoogleInstallReferrerOrganicJudgement")->parameters,
              (VeskGames::Tracking::TrackParameters{{"seconds", "2"}, {"organic", "true"}}));
    EXPECT_EQ(tracker->Last("GoogleInstallReferrer")->parameters.at("INSTALL_REFERRER_KEY"),
              "utm_source=google-play&utm_medium=organic");

    // A changed rule applies to the next request; the events stay sent.
    Expression("utmMedium == \"cpc\"");
    // The referrer is stored by now, so the callback runs inside this call and no frames are
    // needed before the check.
    plugin()->GetInstallStatus([&verdicts](bool organic) { verdicts.push_back(organic); });
    EXPECT_EQ(verdicts, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Logged("InstallReferrer===非自然量"));
    EXPECT_EQ(PlayerPrefs::GetInt(GoogleInstallPlugin::IS_ORGANIC_KEY), 0);
    EXPECT_EQ(tracker->Count("GoogleInstallReferrerOrganicJudgement"), 1);
    EXPECT_EQ(tracker->Count("GoogleInstallReferrer"), 1);

    // The referrer is fetched once per installation.
    engine::Engine::Reset();
    // Init finds the stored referrer and returns before it reaches the host, so the count stays at
    // 1.
    plugin()->Init();
    EXPECT_EQ(HostAsked(), 1);
}

// The inner request is made while the outer callback is still running. CheckCallBack has already
// emptied the pending slot, so the inner one is stored, answered at once because the referrer is
// known, and cleared again. Both counters are therefore 1 by the time the outer call returns.
TEST_F(GoogleInstallPluginTest, ACallbackAskingAgainIsKeptAndTheBrokenRuleCountsAsNotOrganic) {
    Host("utm_source=s");
    Expression("utmSource == \"s\"");
    plugin()->Init();
    Frames(2);
    ASSERT_EQ(GoogleInstallPlugin::InstallReferrer(), "utm_source=s");
    int first = 0, second = 0;
    // Capturing the locals by reference works because both callbacks run before this call returns.
    plugin()->GetInstallStatus([&](bool) {
        ++first;
        plugin()->GetInstallStatus([&](bool organic) {
            ++second;
            EXPECT_TRUE(organic);
        });
    });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "the request made during the callback is answered, once";
    EXPECT_FALSE(plugin()->checkCallBackAction);

    // An expression cut off after its operator cannot be evaluated: the verdict comes out false
    // and an EvalExpression2Error event is recorded.
    Expression("utmSource ==");
    // Starts as true so that a callback that never ran would fail the check below.
    bool verdict = true;
    plugin()->GetInstallStatus([&](bool organic) { verdict = organic; });
    EXPECT_FALSE(verdict);
    EXPECT_EQ(tracker->Count("EvalExpression2Error"), 1);
}

TEST_F(GoogleInstallPluginTest, AHostWithoutTheBridgeLeavesTheRequestPending) {
    plugin()->Init();  // no host started: the class is missing
    EXPECT_TRUE(Logged("GoogleInstallPlugin.CheckApkSource: "));
    bool called = false;
    // Init caught the host's exception and stored nothing, so there is no referrer key and the
    // callback is only kept, not called.
    plugin()->GetInstallStatus([&called](bool) { called = true; });
    Frames(10);
    EXPECT_FALSE(called);
    EXPECT_TRUE(plugin()->checkCallBackAction);
    EXPECT_EQ(plugin()->gameObject()->name, GoogleInstallPlugin::GoogleInstallCallObjName)
        << "the object the host answers into";
}

}  // namespace

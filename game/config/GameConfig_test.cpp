#include "game/config/GameConfig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfigGroup.h"
#include "tests/support/EngineTest.h"

namespace {

using nlohmann::json;
using VeskGames::Config::AdConfig;
using VeskGames::Config::ConfigManager;
using VeskGames::Config::GameConfigGroup;

using Group = GameConfigGroup<GameConfig>;

class GameConfigTest : public testsupport::EngineTest {
protected:
    // The name given here opens the log lines about the document, such as "test
    // document.configs[0].labelRatio", and the tests below count lines by it.
    static std::optional<Group> Parse(const std::string& text) {
        return ConfigManager<GameConfig>::ParseDocument(text, "test document");
    }
    static std::set<std::string> Keys(const json& object) {
        std::set<std::string> keys;
        for (const auto& [key, value] : object.items()) keys.insert(key);
        return keys;
    }
    // Takes the key names from a serialised default object. This works because unset optionals are
    // written as null instead of being left out, as the expected defaults below show.
    template <class T>
    static std::set<std::string> FieldNames() {
        return Keys(json::parse(engine::json::Serialize(T{})));
    }
    // When the resource is missing, the fallback "{}" keeps parse from throwing; the caller's
    // check for configs then ends the test.
    static json Stored() {
        auto text = engine::Resources::LoadText(VeskGames::Config::GameConfigHelper::kLocalConfigPath);
        EXPECT_TRUE(text);
        return json::parse(text.value_or("{}"));
    }
};

// A variant that names no key is exactly the defaults of the format; the
// records nothing else sets (reward, ads, track-IO) keep theirs too.
TEST_F(GameConfigTest, AnEmptyVariantHasEveryDefault) {
    auto group = Parse(R"({"configs": [{}]})");
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->enableConfigLoader);
    EXPECT_FLOAT_EQ(group->configLoaderTimeout, 3);
    // Comparing parsed JSON instead of text makes key order irrelevant, and nlohmann compares
    // integers and floats by value, so a float field of 3 matches a plain 3.
    const json variant = json::parse(engine::json::Serialize(group->configs->at(0)));
    const json expected = json::parse(R"({
        "userLabel": "UserA", "labelRatio": 100, "adLoadInterval": 4, "preloadAdBeforeShow": false,
        "preloadAdAfterClose": false, "preloadBeforeCheck": false, "openErrorReport": false,
        "openDataTracker": false, "openDataTrackerBase": false, "openTQMDataTracker": false,
        "openNativeTips": false, "openAH": false, "openDataTrackerProbability": 1.0,
        "openThinkingDataTracker": false, "openManualADLoad": false, "openDebugLog": false,
        "atadInfoParameters": null, "showAtadInfoParameters": false, "ReenterAdTime": 3, "OpenRedTimes": 5,
        "showUserAgreement": true, "trackIoConfig": null, "trackIOInit": 0, "closeAutoCash": null,
        "redPacketConfig": null,
        "adConfigs": null, "rewardADTipsCount": 5, "OpenMLP": false, "continueButtonDelayTime": 2,
        "shootCountTriggerRedEnvelope": 5, "firstShowRedEnvelopeNeedShootCount": 1,
        "preLoadAdNeedShootBallNum": 10, "showRedEnvelopeWaitTime": 0.5, "mergeCountTriggerRedEnvelope": 4,
        "firstShowRedEnvelopeNeedMergeCount": 1, "switchMerge": true, "debugOn": false, "isForceOpenRed": false,
        "isADSuccessCountTime": false, "redPacketServerUrl": null, "getRedPacketSuccessInterval": 0,
        "getRedPacketFailInterval": 0, "getRedPacketWaitInterval": 0, "showPrivacy": false, "cashLimit": 100,
        "triggerRedNeedCount": 3, "triggerInvByUpgrade": 3, "triggerInvByLose": 3, "triggerComment": 1,
        "openInstallReferrer": false, "isOpenInstallReferrerOrganicRedEnvelope": false,
        "organicEvalExpression": "true", "isOpenOrganicRedEnvelope": false, "showComment": 2, "popRedPacket": 10,
        "isOrganicCanShowRedEnvelope": false})");
    EXPECT_EQ(variant, expected) << variant.dump(1);

    // The reward section is null in an empty variant, so its defaults have to be checked on an
    // object of its own. Some keys share a name with GameConfig but not a default: isForceOpenRed
    // is true here and false there, and getRedPacketSuccessInterval is 50 here and 0 there.
    const json red = json::parse(engine::json::Serialize(vesk::RedPacketConfig{}));
    const json redExpected = json::parse(R"({
        "isOpenRedEnvelope": false, "redPacketServerUrl": null, "debugOn": false, "isForceOpenRed": true,
        "isADSuccessCountTime": false, "getRedPacketSuccessInterval": 50, "getRedPacketFailInterval": 30,
        "getRedPacketWaitInterval": 20, "firstRedPacketInterval": 15, "redPacketCloseEventNum": 3,
        "redPacketOpenEventNum": 5, "isAbroad": false, "fakerPacketName": "", "showGetEffect": false,
        "winnersUrl": "", "abroadCloseRedCpInterval": 1, "abroadFreeRedNum": 3, "abroad_isGoldPlaneEnable": true,
        "abroad_GoldInterval": 3, "abroad_BubbleInterval": 100, "abroad_isEveryDayNotificationsEnable": true,
        "abroad_isMoneyNotificationsEnable": true, "isOpenPhoneWheel": false, "isOpenCertification": false,
        "red2_isOpenRedRain": false, "red2_isOpenSign": true, "red2_isOpenLottery": false,
        "red2_isTenCountDownRed": true, "red3_isOpenTigerWheel": true, "red3_888CheckShowInterval": 60,
        "red3_888InterVideoMinPiece": 0.01525, "red3_888ShowInterval": 500, "maxSignDay": 50,
        "red3_isOpen88Plane": true, "red3_isOpen100Plane": true, "taskOpenCashLimit": 250, "red3_888CashLimit": 250,
        "red3_normalCloseCPInterval": 3, "red3_GetRewardOpenNative": false, "aboutUsUrl": "", "logoutUrl": "",
        "isCanLogout": true, "isShowPlayerInfo": true, "red4_isOpenSign": true, "red4_isOpenFuLi": true,
        "red4_isOpenDailyRed": true, "red4_GamePassOpenWindowInterval": 15, "red4_ContinuousCloseShowCP": 2,
        "isOpenTask": true, "forceCloseModel": null, "red2_HaveGold": true, "red4_OpenLuckRed": true,
        "red5_isDaKaEnabled": true, "red5_DaKaShowMoney": 330, "showImageCPInterval": 40,
        "red6_GamePassRewardIcon": true, "red6_PiggyBankIcon": true, "red6_isOpenWheel": true,
        "red6_isOpenBubble": true, "red6_isOpenCashNumAdd": true, "red6_openRedPacketImageStartTime": 10,
        "red6_getPacketImageCPInterval": 1, "red6_getPacketImageCPDelay": 0.5, "isForceWechatLogin": true,
        "trackingCashReport": true, "abroad_PhoneEnable": false})");
    EXPECT_EQ(red, redExpected) << red.dump(1);

    // Ad networks are null in an empty variant too. These defaults apply to keys that an entry of
    // adConfigs leaves out.
    const json ad = json::parse(engine::json::Serialize(AdConfig{}));
    const json adExpected = json::parse(R"({
        "adID": null, "subAdID": null, "enableInterstitial": false, "enableReward": false, "enableBanner": false,
        "enableNative": false, "enableSplash": false, "enableReenterAd": true, "appID": "", "rewardID": "",
        "interstitialID": "", "imageInterstitialID": "", "bannerID": "", "nativeID": "", "splashID": "",
        "appKey": "", "testDevices": "", "extraInfo": "", "debug": false, "loadTimeout": 0,
        "enableErrorReport": false, "reportInterval": 60, "isIgnoreReady": false, "isIgnoreBusy": false,
        "atadInfoParameters": null, "showAtadInfoParameters": false, "trackingRevenue": false,
        "trackingInterstitialRevenue": false, "app_id": null, "slot_id": null, "adsourceId": null,
        "bannerAutoSwitchInterval": 30, "defaultRewardPrice": 10, "defaultInterPrice": 10, "isHighPrice": false,
        "percentWeight": 1, "serverReward": true})");
    EXPECT_EQ(ad, adExpected) << ad.dump(1);

    const json track = json::parse(engine::json::Serialize(TrackIoConfig{}));
    const json trackExpected = json::parse(R"({
        "RV10Eval": null, "trackIOInitEval": null, "RV10Condition": 1, "RV10Ecpm": 50, "TrackIOEval": null,
        "TrackIOEvents": null, "ShuShuEval": null, "ShuShuEvents": null, "OpenVeskReYunTracker": false,
        "VeskReYunTrackerUrl": "https://127.0.0.1:47443/ocean"})");
    EXPECT_EQ(track, trackExpected) << track.dump(1);

    // The getters turn an unset section into a null pointer, so callers have to test the result
    // before using it.
    const GameConfig& c = group->configs->at(0);
    EXPECT_EQ(c.getTrackIoConfig(), nullptr);
    EXPECT_EQ(c.getAtadInfoParameters(), nullptr);
    EXPECT_EQ(c.getCloseAutoCash(), nullptr);
    EXPECT_DOUBLE_EQ(c.shouldOpenDataTrackerProbability(), 1.0);
    AdConfig units;
    // The list is split at each comma and the gap between two commas stays as an entry of its own,
    // so four ids come back, not three. Code that walks the ids has to expect empty ones.
    units.rewardID = "r1,r2,,r3";
    EXPECT_EQ(units.getRewardIDs(), (std::vector<std::string>{"r1", "r2", "", "r3"}));
    EXPECT_EQ(units.getInterstitialIDs(), (std::vector<std::string>{""}));
    EXPECT_FALSE(units.checkLoadTimeout());
}

// The shipped stored copy carries every key of every table (and nothing
// else), reads back to what it says and writes back unchanged.
TEST_F(GameConfigTest, TheStoredCopyHasEveryKeyAndRoundTrips) {
    const json stored = Stored();
    // These checks must stop the test before the indexing below: on a const json object,
    // operator[] with an absent key is undefined behaviour rather than an error.
    ASSERT_TRUE(stored.contains("configs"));
    ASSERT_EQ(stored["configs"].size(), 1u);
    const json& variant = stored["configs"][0];
    // Comparing whole sets works in both directions: a field added in code but not in the stored
    // copy fails, and so does a key left in the copy after its field is gone.
    EXPECT_EQ(Keys(stored), FieldNames<Group>());
    EXPECT_EQ(Keys(variant), FieldNames<GameConfig>());
    EXPECT_EQ(Keys(variant["redPacketConfig"]), FieldNames<vesk::RedPacketConfig>());
    EXPECT_EQ(Keys(variant["trackIoConfig"]), FieldNames<TrackIoConfig>());
    ASSERT_EQ(variant["adConfigs"].size(), 2u);
    // Each ad network entry has to spell out the full key set, including the keys that keep their
    // default value.
    for (const json& ad : variant["adConfigs"]) EXPECT_EQ(Keys(ad), FieldNames<AdConfig>());

    // A value of the wrong type is logged with the document's name and replaced by its default, so
    // an unchanged count shows that nothing was replaced while reading.
    const int warningsBefore = CountLogged("test document");
    auto group = Parse(stored.dump());
    ASSERT_TRUE(group);
    EXPECT_EQ(CountLogged("test document"), warningsBefore) << "every key has its table's type";
    // Covers the whole document, not just the variant, so a value that is lost or altered on the
    // way in or out shows up as a difference.
    EXPECT_EQ(json::parse(engine::json::Serialize(*group)), stored) << "written back unchanged";

    const GameConfig& c = group->configs->at(0);
    // Stops the test before the optionals are dereferenced below.
    ASSERT_TRUE(c.redPacketConfig && c.adConfigs && c.trackIoConfig);
    EXPECT_TRUE(c.redPacketConfig->isOpenRedEnvelope);
    const AdConfig& max = c.adConfigs->at(0);
    const AdConfig& debug = c.adConfigs->at(1);
    EXPECT_EQ(max.adID, "max");
    EXPECT_TRUE(max.enableInterstitial && max.enableReward && max.enableBanner && max.enableNative &&
                max.enableSplash && !max.imageInterstitialID.empty());
    EXPECT_EQ(debug.adID, "debug");
    // One negated chain: it passes only if each of the five switches is off and the image
    // interstitial id is empty, the exact opposite of the first network.
    EXPECT_FALSE(debug.enableInterstitial || debug.enableReward || debug.enableBanner || debug.enableNative ||
                 debug.enableSplash || !debug.imageInterstitialID.empty());
    EXPECT_EQ(max.getRewardIDs(), (std::vector<std::string>{"max-reward-1", "max-reward-2"}));

    // GameConfigHelper reads the stored text by its own path, without ParseDocument. Both paths
    // must agree on the first variant and its first ad network.
    auto local = VeskGames::Config::GameConfigHelper::GetLocalAdConfig();
    ASSERT_TRUE(local);
    EXPECT_EQ(local->adID, "max");
    EXPECT_EQ(json::parse(VeskGames::Config::GameConfigHelper::GetLocalConfig()), variant);
}

// A document the loader must refuse (it then behaves as for a failed
// download: a member of the wrong type too), and one it takes with a
// warning.
TEST_F(GameConfigTest, BadDocumentsAreRefusedOrReadWithTheirDefaultsAndAnExplanation) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
        const char* logged;  // part of the error or warning line
    };
    std::string huge = R"({"configs": [{}], "padding": ")" + std::string(10 << 20, 'x') + "\"}";
    const Case cases[] = {
        {"not JSON", "{\"configs\": [", false, "test document: not JSON"},
        {"JSON of the wrong shape", "[{\"configs\": []}]", false, "not a JSON object"},
        {"a bare string", "\"configs\"", false, "not a JSON object"},
        {"configs absent", "{\"enableConfigLoader\": true}", false, "configs is missing"},
        {"configs null", "{\"configs\": null}", false, "configs is missing"},
        {"configs empty", "{\"configs\": []}", false, "configs is empty"},
        {"configs not an array", "{\"configs\": {\"userLabel\": \"A\"}}", false, "configs is not an array but object"},
        {"configs holds a null", "{\"configs\": [{}, null]}", false, "configs[1] is not an object but null"},
        {"configs holds a number", "{\"configs\": [7]}", false, "configs[0] is not an object"},
        {"10 MB document", huge, false, "over the limit"},
        {"a key of the wrong type", R"({"configs": [{"labelRatio": "half", "popRedPacket": 3}]})", false,
         "a member has the wrong type (test document.configs[0].labelRatio: expected"},
        {"a section of the wrong type", R"({"configs": [{"redPacketConfig": "on"}]})", false,
         "a member has the wrong type (test document.configs[0].redPacketConfig: expected"},
        {"ad networks of the wrong type", R"({"configs": [{"adConfigs": "oops"}]})", false,
         "a member has the wrong type (test document.configs[0].adConfigs: expected"},
        {"a negative share", R"({"configs": [{"labelRatio": -5}]})", true, "labelRatio -5 is outside 0..100"},
        {"a share above 100", R"({"configs": [{"labelRatio": 150}]})", true, "labelRatio 150 is outside 0..100"},
        {"shares summing to 0",
         R"({"configs": [{"userLabel": "A", "labelRatio": 0}, {"userLabel": "B", "labelRatio": 0}]})", true,
         "shares sum to 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = CountLogged(c.logged);
        auto group = Parse(c.text);
        EXPECT_EQ(group.has_value(), c.accepted);
        EXPECT_EQ(CountLogged(c.logged), before + 1);
    }
}

// Variant choice: the stored label wins without a draw; otherwise a draw
// of 0..99 walks the shares in document order.
TEST_F(GameConfigTest, VariantChoiceKeepsTheLabelAndDrawsByTheShares) {
    // The running sums are 30, 60 and 100, so A owns draws 0 to 29, B 30 to 59 and C 60 to 99.
    auto group = Parse(R"({"configs": [{"userLabel": "A", "labelRatio": 30}, {"userLabel": "B", "labelRatio": 30},
                                       {"userLabel": "C", "labelRatio": 40}]})");
    ASSERT_TRUE(group);
    int draws = 0;
    // Builds a draw function that gives a fixed r and counts its calls. The inner lambda copies r,
    // because the parameter is gone once the outer call returns, but refers to draws, which lives
    // to the end of the test.
    auto drawing = [&draws](int r) {
        return [&draws, r] {
            ++draws;
            return r;
        };
    };
    // A draw of 0 would pick A, so getting B shows that the label decided.
    EXPECT_EQ(group->GetConfigByLabel("B", drawing(0))->userLabel, "B");
    EXPECT_EQ(draws, 0) << "a known label is kept without a draw";
    struct Row {
        int draw;
        const char* label;
    };
    // Both ends of each range are tried, because a comparison of r <= sum instead of r < sum would
    // move draw 30 from B to A.
    for (const Row& row : {Row{0, "A"}, Row{29, "A"}, Row{30, "B"}, Row{59, "B"}, Row{60, "C"}, Row{99, "C"}}) {
        EXPECT_EQ(group->GetConfigByLabel("Z", drawing(row.draw))->userLabel, row.label) << row.draw;
    }
    // One draw for each of the six rows; the lookup of the known label added none.
    EXPECT_EQ(draws, 6);

    // The shares reach only 60, so a draw of 75 passes both variants and the walk ends without a
    // match.
    auto thin = Parse(R"({"configs": [{"userLabel": "A", "labelRatio": 30}, {"userLabel": "B", "labelRatio": 30}]})");
    EXPECT_EQ(thin->GetConfigByLabel("", drawing(75))->userLabel, "A") << "shares below the draw: the first";
    // After clamping, the shares are 0 and 100. For draw 0 the sum after A is 0, and 0 < 0 is
    // false, so A cannot be drawn; B then covers the whole range up to 99.
    auto odd = Parse(R"({"configs": [{"userLabel": "A", "labelRatio": -50}, {"userLabel": "B", "labelRatio": 500}]})");
    EXPECT_EQ(odd->GetConfigByLabel("", drawing(0))->userLabel, "B") << "a negative share counts as 0";
    EXPECT_EQ(odd->GetConfigByLabel("", drawing(99))->userLabel, "B") << "a share above 100 counts as 100";
    // This overload draws at random, yet the outcome is fixed: the only variant has the default
    // share of 100, which is above any draw from 0 to 99.
    auto single = Parse(R"({"configs": [{}]})");
    EXPECT_EQ(single->GetConfigByLabel("Z")->userLabel, "UserA") << "the defaults always assign UserA";
    // With configs unset the answer is null before any label or draw is looked at.
    EXPECT_EQ(Group{}.GetConfigByLabel("A"), nullptr);
}

}  // namespace

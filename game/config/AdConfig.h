// One ad network's configuration, an element of the game configuration's
// "adConfigs". Every field is written back when the record is stored (the
// ad manager keeps one as JSON), also those nothing reads.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

namespace VeskGames::Config {

class AdConfig {
public:
    std::optional<std::string> adID;  // network name: "max" selects MaxAdAdapter
    std::optional<std::string> subAdID;
    bool enableInterstitial = false;
    bool enableReward = false;
    bool enableBanner = false;
    bool enableNative = false;
    bool enableSplash = false;
    bool enableReenterAd = true;
    std::string appID;
    std::string rewardID;        // comma-separated unit ids
    std::string interstitialID;  // comma-separated unit ids
    std::string imageInterstitialID;
    std::string bannerID;
    std::string nativeID;
    std::string splashID;
    std::string appKey;
    std::string testDevices;
    std::string extraInfo;
    bool debug = false;
    int loadTimeout = 0;  // seconds; 0 or less: no busy time-out
    bool enableErrorReport = false;
    int reportInterval = 60;
    bool isIgnoreReady = false;
    bool isIgnoreBusy = false;
    std::optional<std::vector<std::string>> atadInfoParameters;
    bool showAtadInfoParameters = false;
    bool trackingRevenue = false;
    bool trackingInterstitialRevenue = false;
    std::optional<std::string> app_id;
    std::optional<std::string> slot_id;
    std::optional<std::string> adsourceId;
    int bannerAutoSwitchInterval = 30;
    float defaultRewardPrice = 10;
    float defaultInterPrice = 10;
    bool isHighPrice = false;
    int percentWeight = 1;
    bool serverReward = true;

    int PercentWeight() const { return percentWeight; }
    std::vector<std::string> getRewardIDs() const { return SplitIds(rewardID); }
    std::vector<std::string> getInterstitialIDs() const { return SplitIds(interstitialID); }
    bool checkLoadTimeout() const { return loadTimeout > 0; }

    // "a,b" -> {"a", "b"}; an empty text gives one empty id, as a split does.
    static std::vector<std::string> SplitIds(const std::string& ids);

    ENGINE_JSON_FIELDS(AdConfig, adID, subAdID, enableInterstitial, enableReward, enableBanner, enableNative,
                       enableSplash, enableReenterAd, appID, rewardID, interstitialID, imageInterstitialID, bannerID,
                       nativeID, splashID, appKey, testDevices, extraInfo, debug, loadTimeout, enableErrorReport,
                       reportInterval, isIgnoreReady, isIgnoreBusy, atadInfoParameters, showAtadInfoParameters,
                       trackingRevenue, trackingInterstitialRevenue, app_id, slot_id, adsourceId,
                       bannerAutoSwitchInterval, defaultRewardPrice, defaultInterPrice, isHighPrice, percentWeight,
                       serverReward)
};

}  // namespace VeskGames::Config

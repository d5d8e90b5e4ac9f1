// The ad layer's manager, in its first form: the adapters it was given
// (none on a plain run, so nothing can be shown), the availability checks
// and show calls the puzzle makes, the native-ad switch, and the start-up
// entry the configuration gate calls (InitAd, which so far keeps the ad
// networks and the configuration, and the banner request). Adapters from
// the configuration, preloading, counters and reporting come with the ad
// subsystem.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <optional>

#include "game/ads/AdShowListener.h"
#include "game/ads/IAdAdapter.h"
#include "game/config/AdConfig.h"
#include "game/config/IGameConfig.h"
#include "game/frame/SingletonComponent.h"

namespace VeskGames::ad {

class AdManager : public VeskGames::Singleton::SingletonComponent<AdManager> {
public:
    std::vector<std::shared_ptr<IAdAdapter>> adapters;
    // From InitAd: the configured networks (none: no ad networks) and the
    // game configuration.
    std::optional<std::vector<Config::AdConfig>> adConfigs;
    std::shared_ptr<Config::IGameConfig> gameConfig;
    bool needShowBanner = false;

    void InitAd(const std::optional<std::vector<Config::AdConfig>>& configs,
                std::shared_ptr<Config::IGameConfig> config);
    void showBannerAd();

    bool canShowRewardAd(bool trackingEvent);
    bool isRewardReady() { return canShowRewardAd(false); }
    bool canShowInterstitialAd();
    bool canShowImageInterstitialAd();

    // Callers check availability first; a null listener gets an empty one.
    void ShowRewardBasedVideoWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position);
    void ShowInterstitialWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position);
    void ShowImageInterstitialWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position);

    bool isNativeShowing() const { return nativeShowing_; }
    void hideNative();

private:
    bool nativeShowing_ = false;
};

}  // namespace VeskGames::ad

// The ad layer's manager, in its first form: the adapters it was given
// (none on a plain run, so nothing can be shown), the availability checks
// and show calls the puzzle makes, and the native-ad switch. Configuration,
// preloading, counters and reporting come with the ad subsystem.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdShowListener.h"
#include "game/ads/IAdAdapter.h"
#include "game/frame/SingletonComponent.h"

namespace VeskGames::ad {

class AdManager : public VeskGames::Singleton::SingletonComponent<AdManager> {
public:
    std::vector<std::shared_ptr<IAdAdapter>> adapters;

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

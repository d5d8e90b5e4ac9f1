// An ad network behind the ad manager. Only the availability checks and the
// show calls the game uses so far; preloading, banners and the rest come
// with the network adapters.
#pragma once

#include <memory>

#include "game/ads/AdShowListener.h"

namespace VeskGames::ad {

class IAdAdapter {
public:
    virtual ~IAdAdapter() = default;
    virtual bool canShowRewardAd() = 0;
    virtual bool canShowInterstitialAd() = 0;
    virtual bool canShowImageInterstitialAd() = 0;
    virtual void showRewardVideo(std::shared_ptr<AdShowListener> listener) = 0;
    virtual void showInterstitialAd(std::shared_ptr<AdShowListener> listener) = 0;
    virtual void showImageInterstitialAd(std::shared_ptr<AdShowListener> listener) = 0;
};

}  // namespace VeskGames::ad

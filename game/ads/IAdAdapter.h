// One ad network behind the ad manager, or a combinator over several. The
// manager talks to exactly one. Every operation runs on the main thread;
// show calls that find nothing to show tell the listener through onError,
// so a caller never waits for an ad that will not come.
#pragma once

#include <memory>
#include <string>

#include "game/ads/AdLoadListener.h"
#include "game/ads/AdShowListener.h"
#include "game/config/AdConfig.h"

namespace VeskGames::ad {

class IAdAdapter {
public:
    virtual ~IAdAdapter() = default;

    virtual void init(const std::string& appID, const std::string& appKey, const Config::AdConfig& config) = 0;
    virtual void preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> listener,
                                      bool isIgnoreReady) = 0;
    // Width and height in pixels.
    virtual void preloadInterstitialAd(int width, int height, bool vertical, std::shared_ptr<AdLoadListener> listener,
                                       bool isIgnoreReady) = 0;
    virtual void hideBanner() = 0;
    virtual void showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> listener) = 0;
    // `position` names the place in the game that asks.
    virtual void showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) = 0;
    virtual void showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) = 0;
    virtual bool canShowRewardAd() = 0;
    virtual bool canShowInterstitialAd() = 0;
    // Screen pixels, origin top left.
    virtual void showNative(float x, float y, float width, float height, const std::string& position) = 0;
    virtual void hideNative() = 0;
    virtual void showSplash() = 0;
    virtual bool canShowHighInterstitialAdPrice(float price) = 0;
    virtual bool canShowHighRewardAdPrice(float price) = 0;
    // The network's configuration; null for combinators over several.
    virtual const Config::AdConfig* getConfig() = 0;
    virtual bool canShowImageInterstitialAd() = 0;
    virtual void showImageInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) = 0;
    virtual void preloadImageInterstitialAd(bool isIgnoreReady) = 0;
};

// The text a show request's listener gets with onError when nothing could
// be shown.
inline constexpr const char* kNoAdReady = "no ad ready";

}  // namespace VeskGames::ad

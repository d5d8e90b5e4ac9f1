// A network for development: every ad is available and a shown ad closes
// at once (a rewarded video as earned). It only logs its loads, banner,
// native and splash.
#pragma once

#include "game/ads/IAdAdapter.h"

namespace VeskGames::ad {

// Holds nothing but its configuration. Since no call depends on an earlier load, shows work in any
// order and as often as wanted once init has run.
class DebugAdAdapter : public IAdAdapter {
public:
    // The name the factory is registered under. It is static, so registration can read it before
    // an adapter exists.
    static constexpr const char* kClassName = "DebugAdAdapter";

    // Default-constructed until init replaces it; the three full-screen shows take the id for
    // onClose from here.
    Config::AdConfig _adConfig;

    void init(const std::string& appID, const std::string& appKey, const Config::AdConfig& config) override;
    void preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) override;
    void preloadInterstitialAd(int width, int height, bool vertical, std::shared_ptr<AdLoadListener> listener,
                               bool isIgnoreReady) override;
    void hideBanner() override;
    void showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> listener) override;
    void showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
    void showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
    bool canShowRewardAd() override;
    bool canShowInterstitialAd() override;
    void showNative(float x, float y, float width, float height, const std::string& position) override;
    void hideNative() override;
    void showSplash() override;
    bool canShowHighInterstitialAdPrice(float price) override;
    bool canShowHighRewardAdPrice(float price) override;
    // Points into this adapter and is not null even before init. The pointer is valid only while
    // the adapter lives, and a later init changes what it shows.
    const Config::AdConfig* getConfig() override { return &_adConfig; }
    // Answers without a log line, unlike the other availability checks.
    bool canShowImageInterstitialAd() override { return true; }
    void showImageInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
    // Nothing needs loading, as the image interstitial counts as available from the start; this
    // call is not logged either.
    void preloadImageInterstitialAd(bool) override {}
};

}  // namespace VeskGames::ad

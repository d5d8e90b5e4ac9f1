// One network drawn by weight (percentWeight) once per run, then used
// alone: every operation goes to it when its configuration allows that
// kind of ad. Without a leaf every operation does nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/ads/IAdAdapter.h"
#include "game/ads/IAdapterFactory.h"

namespace VeskGames::ad {

class PercentAdAdapter : public IAdAdapter,
                         public IAdapterFactory,
                         public std::enable_shared_from_this<PercentAdAdapter> {
public:
    std::optional<Config::AdConfig> currAdConfig;
    std::shared_ptr<IAdAdapter> currAdapter;

    // Draws the network; none ("InitializePercentAdError") when no weight
    // is above 0. The result holds the drawn configuration alone.
    std::optional<std::vector<Config::AdConfig>> Init(
        const std::optional<std::vector<Config::AdConfig>>& adConfigs) override;
    std::shared_ptr<IAdAdapter> GetAdapter() override { return shared_from_this(); }

    void init(const std::string&, const std::string&, const Config::AdConfig&) override {}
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
    const Config::AdConfig* getConfig() override { return currAdConfig ? &*currAdConfig : nullptr; }
    bool canShowImageInterstitialAd() override;
    void showImageInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
    void preloadImageInterstitialAd(bool isIgnoreReady) override;

private:
    // currAdapter when its configuration has `flag` set, else null.
    IAdAdapter* With(bool Config::AdConfig::*flag) const;
    IAdAdapter* WithImageInterstitial() const;
};

}  // namespace VeskGames::ad

// The configured networks as a priority list: each operation goes to the
// first network whose configuration enables that kind of ad (and, for
// shows, that has one ready), or to all of them for loads and hiding.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ads/IAdAdapter.h"
#include "game/ads/IAdapterFactory.h"

namespace VeskGames::ad {

class CompositeAdAdapter : public IAdAdapter,
                           public IAdapterFactory,
                           public std::enable_shared_from_this<CompositeAdAdapter> {
public:
    std::vector<std::shared_ptr<IAdAdapter>> _adAdapters;

    // IAdapterFactory: one leaf per configuration that names an adapter
    // class; the list comes back unchanged.
    std::optional<std::vector<Config::AdConfig>> Init(
        const std::optional<std::vector<Config::AdConfig>>& adConfigs) override;
    std::shared_ptr<IAdAdapter> GetAdapter() override { return shared_from_this(); }

    // The first leaf whose configuration's adID is `adID`, else null.
    std::shared_ptr<IAdAdapter> GetAdAdapter(const std::string& adID);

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
    const Config::AdConfig* getConfig() override { return nullptr; }
    bool canShowImageInterstitialAd() override;
    void showImageInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
    void preloadImageInterstitialAd(bool isIgnoreReady) override;
};

}  // namespace VeskGames::ad

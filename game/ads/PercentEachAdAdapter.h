// A network drawn by weight anew for every show, among those that can
// serve it; loads go to every network that has none ready.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ads/IAdAdapter.h"
#include "game/ads/IAdapterFactory.h"

namespace VeskGames::ad {

class PercentEachAdAdapter : public IAdAdapter,
                             public IAdapterFactory,
                             public std::enable_shared_from_this<PercentEachAdAdapter> {
public:
    std::vector<std::shared_ptr<IAdAdapter>> _adAdapters;
    std::vector<int> weights;  // percentWeight of each leaf, in the same order

    std::optional<std::vector<Config::AdConfig>> Init(
        const std::optional<std::vector<Config::AdConfig>>& adConfigs) override;
    std::shared_ptr<IAdAdapter> GetAdapter() override { return shared_from_this(); }

    // One of `availableAdapters` (by their own weights), or of all leaves
    // when it is null; null ("InitializePercentEachAdError") when none
    // can be drawn. Logs tag + "availCount" + count and tag + "Random" + index.
    IAdAdapter* getRandomAdAdapter(const std::vector<IAdAdapter*>* availableAdapters, const std::string& tag);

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

private:
    template <class Pred>
    std::vector<IAdAdapter*> Candidates(Pred pred) const;
};

}  // namespace VeskGames::ad

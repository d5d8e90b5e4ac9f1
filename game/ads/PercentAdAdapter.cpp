/*
 * Draws one ad network by weight in Init() and forwards later calls to it. Init() stores the drawn
 * configuration and the adapter made from it; every operation then passes through With() or
 * WithImageInterstitial(), which give null when there is no adapter or it does not serve that kind
 * of ad. A refused full-screen show is reported to its listener, while refused loads, banners,
 * native ads and splashes end silently. Init() has to run first, since until then currAdapter is
 * empty.
 */
#include "game/ads/PercentAdAdapter.h"

#include "engine/Log.h"
#include "game/ads/AdAdapterRegistry.h"
#include "game/ads/AdConstant.h"
#include "game/ads/detail/AdapterFlags.h"
#include "game/frame/GameUtils.h"
#include "game/tracking/DataTrackingManager.h"

namespace VeskGames::ad {

using Config::AdConfig;
using Tracking::DataTrackingManager;

std::optional<std::vector<AdConfig>> PercentAdAdapter::Init(const std::optional<std::vector<AdConfig>>& adConfigs) {
    std::vector<int> weights;
    if (adConfigs)
        for (const AdConfig& c : *adConfigs) weights.push_back(c.PercentWeight());
    // weights follows the order of the configurations, so the index fits both. A null or empty
    // list leaves weights empty and the draw gives -1, as it does when no weight is above 0; past
    // the check below adConfigs is therefore known to hold a value.
    const int index = Utils::GameUtils::WeightRandom(weights, AdConstant::RandomSource());
    if (index < 0) {
        engine::Log::Info("Initialize PercentAd failed");
        DataTrackingManager::Instance()->trackEvent("InitializePercentAdError", nullptr, nullptr);
        return std::nullopt;
    }
    const AdConfig& chosen = (*adConfigs)[size_t(index)];
    const std::string adID = detail::AdIdOf(chosen);
    engine::Log::Info("Initialize PercentAd success :" + adID);
    const Tracking::TrackParameters parameters{{"ChoseAd", adID}};
    DataTrackingManager::Instance()->trackEvent("InitializePercentAd", &parameters, nullptr);
    // Stored as a copy, because chosen refers into the caller's list, while getConfig() hands out
    // a pointer to this member long after Init() has returned.
    currAdConfig = chosen;
    // May be null when the configuration names no known adapter. Init() still returns the drawn
    // configuration, and the operations then find no adapter and do nothing.
    currAdapter = AdAdapterRegistry::Make(chosen);
    return std::vector<AdConfig>{chosen};
}

// The raw pointer is borrowed: currAdapter keeps ownership, so use it within the call and do not
// store it.
IAdAdapter* PercentAdAdapter::With(bool AdConfig::*flag) const {
    return currAdapter && detail::Allows(*currAdapter, flag) ? currAdapter.get() : nullptr;
}

IAdAdapter* PercentAdAdapter::WithImageInterstitial() const {
    return currAdapter && detail::HasImageInterstitial(*currAdapter) ? currAdapter.get() : nullptr;
}

void PercentAdAdapter::preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> listener,
                                            bool isIgnoreReady) {
    // When reward ads are not allowed the listener is dropped without being called.
    if (IAdAdapter* a = With(&AdConfig::enableReward)) a->preloadRewardVideoAd(vertical, std::move(listener), isIgnoreReady);
}

void PercentAdAdapter::preloadInterstitialAd(int width, int height, bool vertical,
                                             std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) {
    if (IAdAdapter* a = With(&AdConfig::enableInterstitial))
        a->preloadInterstitialAd(width, height, vertical, std::move(listener), isIgnoreReady);
}

void PercentAdAdapter::preloadImageInterstitialAd(bool isIgnoreReady) {
    // Both conditions must hold: interstitials switched on and an adapter that has the image kind.
    // Either helper returns non-null only when currAdapter is set, so it can be used directly.
    if (With(&AdConfig::enableInterstitial) && WithImageInterstitial()) currAdapter->preloadImageInterstitialAd(isIgnoreReady);
}

void PercentAdAdapter::hideBanner() {
    if (IAdAdapter* a = With(&AdConfig::enableBanner)) a->hideBanner();
}

void PercentAdAdapter::showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> listener) {
    if (IAdAdapter* a = With(&AdConfig::enableBanner)) a->showBannerAd(width, height, showAtTop, std::move(listener));
}

void PercentAdAdapter::showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    IAdAdapter* a = With(&AdConfig::enableInterstitial);
    // The listener is moved only in the branch that shows; the other branch still holds it and
    // reports that nothing was shown, so a caller waiting for an outcome is not left hanging.
    if (a && a->canShowInterstitialAd()) a->showInterstitialAd(std::move(listener), position);
    else detail::NothingShown(listener);
}

void PercentAdAdapter::showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    IAdAdapter* a = With(&AdConfig::enableReward);
    if (a && a->canShowRewardAd()) a->showRewardVideo(std::move(listener), position);
    else detail::NothingShown(listener);
}

void PercentAdAdapter::showImageInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    IAdAdapter* a = WithImageInterstitial();
    if (a && a->canShowImageInterstitialAd()) a->showImageInterstitialAd(std::move(listener), position);
    else detail::NothingShown(listener);
}

bool PercentAdAdapter::canShowRewardAd() {
    IAdAdapter* a = With(&AdConfig::enableReward);
    return a && a->canShowRewardAd();
}

bool PercentAdAdapter::canShowInterstitialAd() {
    IAdAdapter* a = With(&AdConfig::enableInterstitial);
    return a && a->canShowInterstitialAd();
}

bool PercentAdAdapter::canShowImageInterstitialAd() {
    IAdAdapter* a = WithImageInterstitial();
    return a && a->canShowImageInterstitialAd();
}

bool PercentAdAdapter::canShowHighRewardAdPrice(float price) {
    // The flag is tested before the price, so a network with reward ads switched off answers false
    // at any price.
    IAdAdapter* a = With(&AdConfig::enableReward);
    return a && a->canShowHighRewardAdPrice(price);
}

bool PercentAdAdapter::canShowHighInterstitialAdPrice(float price) {
    IAdAdapter* a = With(&AdConfig::enableInterstitial);
    return a && a->canShowHighInterstitialAdPrice(price);
}

void PercentAdAdapter::showNative(float x, float y, float width, float height, const std::string& position) {
    if (IAdAdapter* a = With(&AdConfig::enableNative)) a->showNative(x, y, width, height, position);
}

void PercentAdAdapter::hideNative() {
    if (IAdAdapter* a = With(&AdConfig::enableNative)) a->hideNative();
}

void PercentAdAdapter::showSplash() {
    if (IAdAdapter* a = With(&AdConfig::enableSplash)) a->showSplash();
}

}  // namespace VeskGames::ad

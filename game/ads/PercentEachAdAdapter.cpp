/*
 * Keeps an adapter for every usable configuration and draws one by weight for each show. Init()
 * fills _adAdapters and weights in step; a show then collects its candidates, passes them to
 * getRandomAdAdapter() and forwards to the adapter drawn. Reward and interstitial loads, and the
 * hide calls, draw nothing and loop over the adapters instead. The draws share the ad layer's
 * random source, so each one affects those that follow. A full-screen show without a drawn adapter
 * is reported to its listener.
 */
#include "game/ads/PercentEachAdAdapter.h"

#include "engine/Log.h"
#include "engine/Text.h"
#include "game/ads/AdAdapterRegistry.h"
#include "game/ads/AdConstant.h"
#include "game/ads/detail/AdapterFlags.h"
#include "game/frame/GameUtils.h"
#include "game/tracking/DataTrackingManager.h"

namespace VeskGames::ad {

using Config::AdConfig;
using detail::Allows;
using detail::HasImageInterstitial;

std::optional<std::vector<AdConfig>> PercentEachAdAdapter::Init(
    const std::optional<std::vector<AdConfig>>& adConfigs) {
    // A null list passes through as null and adds no adapters. Otherwise the whole list is
    // returned, including configurations for which no adapter could be made.
    if (!adConfigs) return adConfigs;
    for (const AdConfig& config : *adConfigs) {
        engine::Log::Info("Initialize PEAd:" + detail::AdIdOf(config));
        std::shared_ptr<IAdAdapter> leaf = AdAdapterRegistry::Make(config);
        if (!leaf) {
            engine::Log::Error("AdAdapter is Null![adID=" + detail::AdIdOf(config) + "]");
            // Skips the weight along with the adapter, because an index drawn from weights is used
            // on _adAdapters. With weights 5, 3, 2 and no adapter for the second, weights is {5,
            // 2} and index 1 means the third configuration.
            continue;
        }
        _adAdapters.push_back(std::move(leaf));
        weights.push_back(config.PercentWeight());
    }
    return adConfigs;
}

// Keeps the order of _adAdapters and returns borrowed pointers, which hold only as long as that
// vector keeps its adapters. The callers use them within a single call.
template <class Pred>
std::vector<IAdAdapter*> PercentEachAdAdapter::Candidates(Pred pred) const {
    std::vector<IAdAdapter*> out;
    for (const auto& leaf : _adAdapters)
        if (pred(*leaf)) out.push_back(leaf.get());
    return out;
}

IAdAdapter* PercentEachAdAdapter::getRandomAdAdapter(const std::vector<IAdAdapter*>* availableAdapters,
                                                     const std::string& tag) {
    // Stays -1 for an empty list, so null and empty differ: null draws over all adapters with the
    // stored weights, empty draws nothing and ends in the error event.
    int index = -1;
    if (availableAdapters) {
        if (!availableAdapters->empty()) {
            std::vector<int> w;
            for (IAdAdapter* a : *availableAdapters) {
                const AdConfig* c = a->getConfig();
                // An adapter without a configuration counts as weight 0 and is not drawn. If all
                // candidates weigh 0 or less the result is null even though the list is not empty.
                w.push_back(c ? c->PercentWeight() : 0);
            }
            index = Utils::GameUtils::WeightRandom(w, AdConstant::RandomSource());
            engine::Log::Info(engine::Concat(tag, "availCount", availableAdapters->size()));
        }
    } else {
        index = Utils::GameUtils::WeightRandom(weights, AdConstant::RandomSource());
    }
    if (index < 0) {
        Tracking::DataTrackingManager::Instance()->trackEvent("InitializePercentEachAdError", nullptr, nullptr);
        return nullptr;
    }
    engine::Log::Info(engine::Concat(tag, "Random", index));
    // The index belongs to the list it was drawn from. With candidates at positions 0 and 2 of
    // _adAdapters, index 1 means position 2, so the two lists must not be swapped.
    return availableAdapters ? (*availableAdapters)[size_t(index)] : _adAdapters[size_t(index)].get();
}

void PercentEachAdAdapter::preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> listener,
                                                bool isIgnoreReady) {
    // The listener is copied for each adapter; moving it would leave the later ones with null. It
    // can therefore hear from several loads started by one call.
    for (const auto& leaf : _adAdapters)
        if (!leaf->canShowRewardAd()) leaf->preloadRewardVideoAd(vertical, listener, isIgnoreReady);
}

void PercentEachAdAdapter::preloadInterstitialAd(int width, int height, bool vertical,
                                                 std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) {
    for (const auto& leaf : _adAdapters)
        if (!leaf->canShowInterstitialAd()) leaf->preloadInterstitialAd(width, height, vertical, listener, isIgnoreReady);
}

void PercentEachAdAdapter::preloadImageInterstitialAd(bool isIgnoreReady) {
    const auto candidates =
        Candidates([](IAdAdapter& a) { return Allows(a, &AdConfig::enableInterstitial) && HasImageInterstitial(a); });
    // Returns before the draw, so having no adapter for this kind does not send the error event.
    if (candidates.empty()) return;
    if (IAdAdapter* a = getRandomAdAdapter(&candidates, "preloadImageInterstitialAd"))
        a->preloadImageInterstitialAd(isIgnoreReady);
}

void PercentEachAdAdapter::hideBanner() {
    // The adapter drawn for a show is not remembered, so the hide goes to every adapter that
    // allows banners.
    for (const auto& leaf : _adAdapters)
        if (Allows(*leaf, &AdConfig::enableBanner)) leaf->hideBanner();
}

void PercentEachAdAdapter::showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> listener) {
    const auto candidates = Candidates([](IAdAdapter& a) { return Allows(a, &AdConfig::enableBanner); });
    // With no adapter for banners the draw sends the error event, but the listener hears nothing.
    if (IAdAdapter* a = getRandomAdAdapter(&candidates, "showBannerAd"))
        a->showBannerAd(width, height, showAtTop, std::move(listener));
}

void PercentEachAdAdapter::showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    // Filters by readiness at this moment, so the weights split the shows among ready adapters
    // only: with weights 1 and 3 and just the first one ready, it gets the show.
    const auto candidates = Candidates([](IAdAdapter& a) { return a.canShowInterstitialAd(); });
    if (IAdAdapter* a = getRandomAdAdapter(&candidates, "showInterstitialAd"))
        a->showInterstitialAd(std::move(listener), position);
    else
        detail::NothingShown(listener);
}

void PercentEachAdAdapter::showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    const auto candidates = Candidates([](IAdAdapter& a) { return a.canShowRewardAd(); });
    if (IAdAdapter* a = getRandomAdAdapter(&candidates, "showRewardVideo"))
        a->showRewardVideo(std::move(listener), position);
    else
        detail::NothingShown(listener);
}

void PercentEachAdAdapter::showImageInterstitialAd(std::shared_ptr<AdShowListener> listener,
                                                   const std::string& position) {
    const auto candidates = Candidates([](IAdAdapter& a) { return a.canShowImageInterstitialAd(); });
    IAdAdapter* a = getRandomAdAdapter(&candidates, "showImageInterstitialAd");
    // The listener is moved only once the drawn adapter has passed the checks; otherwise it is
    // still held here for NothingShown().
    if (a && HasImageInterstitial(*a) && a->canShowImageInterstitialAd())
        a->showImageInterstitialAd(std::move(listener), position);
    else
        detail::NothingShown(listener);
}

void PercentEachAdAdapter::showNative(float x, float y, float width, float height, const std::string& position) {
    const auto candidates = Candidates([](IAdAdapter& a) { return Allows(a, &AdConfig::enableNative); });
    if (IAdAdapter* a = getRandomAdAdapter(&candidates, "showNative")) a->showNative(x, y, width, height, position);
}

void PercentEachAdAdapter::hideNative() {
    // As with banners, the drawn adapter is not kept, so each one that allows native ads is told
    // to hide.
    for (const auto& leaf : _adAdapters)
        if (Allows(*leaf, &AdConfig::enableNative)) leaf->hideNative();
}

void PercentEachAdAdapter::showSplash() {
    const auto candidates = Candidates([](IAdAdapter& a) { return Allows(a, &AdConfig::enableSplash); });
    if (IAdAdapter* a = getRandomAdAdapter(&candidates, "showSplash")) a->showSplash();
}

bool PercentEachAdAdapter::canShowRewardAd() {
    // One ready adapter is enough. This asks without a draw, so it neither advances the random
    // source nor sends the error event.
    for (const auto& leaf : _adAdapters)
        if (leaf->canShowRewardAd()) return true;
    return false;
}

bool PercentEachAdAdapter::canShowInterstitialAd() {
    for (const auto& leaf : _adAdapters)
        if (leaf->canShowInterstitialAd()) return true;
    return false;
}

bool PercentEachAdAdapter::canShowImageInterstitialAd() {
    // Draws over all adapters and asks only the one drawn, so the answer can differ from call to
    // call. Each call advances the random source and, with no adapters at all, sends the error
    // event.
    IAdAdapter* a = getRandomAdAdapter(nullptr, "canShowImageInterstitialAd");
    return a && HasImageInterstitial(*a) && a->canShowImageInterstitialAd();
}

bool PercentEachAdAdapter::canShowHighRewardAdPrice(float price) {
    IAdAdapter* a = getRandomAdAdapter(nullptr, "canShowHighRewardAdPrice");
    return a && Allows(*a, &AdConfig::enableReward) && a->canShowHighRewardAdPrice(price);
}

bool PercentEachAdAdapter::canShowHighInterstitialAdPrice(float price) {
    IAdAdapter* a = getRandomAdAdapter(nullptr, "canShowHighInterstitialAdPrice");
    // The flag and the price are checked on the same drawn adapter; a null draw or a switched-off
    // kind answers false before the price is looked at.
    return a && Allows(*a, &AdConfig::enableInterstitial) && a->canShowHighInterstitialAdPrice(price);
}

}  // namespace VeskGames::ad

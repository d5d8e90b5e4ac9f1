/*
 * Presents several ad networks as one adapter by passing calls on to the leaves that Init built
 * from the configurations. Loading and hiding the banner reach every leaf whose configuration
 * allows them, while a show goes to a single leaf: the first in configuration order that
 * qualifies. That order is therefore the priority of the networks. Until Init has added leaves,
 * every check is false and there is nothing to pass a call to.
 */
#include "game/ads/CompositeAdAdapter.h"

#include "engine/Log.h"
#include "game/ads/AdAdapterRegistry.h"
#include "game/ads/detail/AdapterFlags.h"

namespace VeskGames::ad {

using Config::AdConfig;
using detail::Allows;
using detail::HasImageInterstitial;

namespace {

// Returns the first leaf that satisfies the predicate, or null. The pointer is borrowed from the
// list, which keeps ownership. With leaves A and B both enabled but only B ready, a readiness
// predicate skips A and yields B.
template <class Pred>
IAdAdapter* First(const std::vector<std::shared_ptr<IAdAdapter>>& leaves, Pred pred) {
    for (const auto& leaf : leaves)
        if (pred(*leaf)) return leaf.get();
    return nullptr;
}

}  // namespace

// Adds to the leaves already held and does not clear them, so a second call would append a second
// set. The configurations are returned unchanged, including those for which no leaf could be made.
std::optional<std::vector<AdConfig>> CompositeAdAdapter::Init(const std::optional<std::vector<AdConfig>>& adConfigs) {
    if (!adConfigs) return adConfigs;
    for (const AdConfig& config : *adConfigs) {
        engine::Log::Info("Initialize Ad:" + detail::AdIdOf(config));
        // A configuration without an adapter is logged and skipped, so one unknown network doesn't
        // stop the ones after it.
        if (std::shared_ptr<IAdAdapter> leaf = AdAdapterRegistry::Make(config))
            _adAdapters.push_back(std::move(leaf));
        else
            engine::Log::Error("AdAdapter is Null![adID=" + detail::AdIdOf(config) + "]");
    }
    return adConfigs;
}

std::shared_ptr<IAdAdapter> CompositeAdAdapter::GetAdAdapter(const std::string& adID) {
    for (const auto& leaf : _adAdapters) {
        const AdConfig* c = leaf->getConfig();
        // A leaf may have no configuration and a configuration no adID, so both are tested before
        // the comparison. If an ID occurs twice, the earlier leaf wins.
        if (c && c->adID && *c->adID == adID) return leaf;
    }
    return nullptr;
}

// All permitted leaves load, not just the first, so that a later one can step in when an earlier
// one has nothing to show. They share one listener, which may hear from several networks.
void CompositeAdAdapter::preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> listener,
                                              bool isIgnoreReady) {
    for (const auto& leaf : _adAdapters)
        if (Allows(*leaf, &AdConfig::enableReward)) leaf->preloadRewardVideoAd(vertical, listener, isIgnoreReady);
}

void CompositeAdAdapter::preloadInterstitialAd(int width, int height, bool vertical,
                                               std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) {
    for (const auto& leaf : _adAdapters)
        if (Allows(*leaf, &AdConfig::enableInterstitial))
            leaf->preloadInterstitialAd(width, height, vertical, listener, isIgnoreReady);
}

void CompositeAdAdapter::preloadImageInterstitialAd(bool isIgnoreReady) {
    for (const auto& leaf : _adAdapters)
        if (Allows(*leaf, &AdConfig::enableInterstitial) && HasImageInterstitial(*leaf))
            leaf->preloadImageInterstitialAd(isIgnoreReady);
}

// Goes to every leaf that allows banners, although showBannerAd uses only the first.
void CompositeAdAdapter::hideBanner() {
    for (const auto& leaf : _adAdapters)
        if (Allows(*leaf, &AdConfig::enableBanner)) leaf->hideBanner();
}

void CompositeAdAdapter::showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> listener) {
    // Readiness is not asked: the first leaf that allows banners gets the call, and with no such
    // leaf the listener hears nothing from here.
    if (IAdAdapter* leaf = First(_adAdapters, [](IAdAdapter& a) { return Allows(a, &AdConfig::enableBanner); }))
        leaf->showBannerAd(width, height, showAtTop, std::move(listener));
}

void CompositeAdAdapter::showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    // Readiness is asked again at the moment of showing, so the leaf chosen can differ from the
    // one behind an earlier canShowInterstitialAd answer.
    IAdAdapter* leaf = First(_adAdapters, [](IAdAdapter& a) {
        return Allows(a, &AdConfig::enableInterstitial) && a.canShowInterstitialAd();
    });
    if (leaf) leaf->showInterstitialAd(std::move(listener), position);
    else detail::NothingShown(listener);
}

void CompositeAdAdapter::showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    IAdAdapter* leaf = First(_adAdapters, [](IAdAdapter& a) {
        return Allows(a, &AdConfig::enableReward) && a.canShowRewardAd();
    });
    // The listener is moved only on the branch that has a leaf, so it is still intact for
    // NothingShown on the other.
    if (leaf) leaf->showRewardVideo(std::move(listener), position);
    else detail::NothingShown(listener);
}

void CompositeAdAdapter::showImageInterstitialAd(std::shared_ptr<AdShowListener> listener,
                                                 const std::string& position) {
    IAdAdapter* leaf = First(_adAdapters, [](IAdAdapter& a) {
        return HasImageInterstitial(a) && a.canShowImageInterstitialAd();
    });
    if (leaf) leaf->showImageInterstitialAd(std::move(listener), position);
    else detail::NothingShown(listener);
}

void CompositeAdAdapter::showNative(float x, float y, float width, float height, const std::string& position) {
    if (IAdAdapter* leaf = First(_adAdapters, [](IAdAdapter& a) { return Allows(a, &AdConfig::enableNative); }))
        leaf->showNative(x, y, width, height, position);
}

void CompositeAdAdapter::hideNative() {
    // Uses the same test as showNative and so reaches the same leaf, as long as the enable
    // switches have not changed in between.
    if (IAdAdapter* leaf = First(_adAdapters, [](IAdAdapter& a) { return Allows(a, &AdConfig::enableNative); }))
        leaf->hideNative();
}

void CompositeAdAdapter::showSplash() {
    if (IAdAdapter* leaf = First(_adAdapters, [](IAdAdapter& a) { return Allows(a, &AdConfig::enableSplash); }))
        leaf->showSplash();
}

// Uses the same condition as showRewardVideo; the two must change together, or a true answer could
// be followed by a show that finds no leaf.
bool CompositeAdAdapter::canShowRewardAd() {
    return First(_adAdapters, [](IAdAdapter& a) {
               return Allows(a, &AdConfig::enableReward) && a.canShowRewardAd();
           }) != nullptr;
}

bool CompositeAdAdapter::canShowInterstitialAd() {
    return First(_adAdapters, [](IAdAdapter& a) {
               return Allows(a, &AdConfig::enableInterstitial) && a.canShowInterstitialAd();
           }) != nullptr;
}

bool CompositeAdAdapter::canShowImageInterstitialAd() {
    return First(_adAdapters, [](IAdAdapter& a) {
               return HasImageInterstitial(a) && a.canShowImageInterstitialAd();
           }) != nullptr;
}

// Each leaf judges the price itself. The search ends at the first that agrees, so a true answer
// says neither which leaf it was nor that its price is the highest.
bool CompositeAdAdapter::canShowHighRewardAdPrice(float price) {
    return First(_adAdapters, [price](IAdAdapter& a) {
               return Allows(a, &AdConfig::enableReward) && a.canShowHighRewardAdPrice(price);
           }) != nullptr;
}

bool CompositeAdAdapter::canShowHighInterstitialAdPrice(float price) {
    return First(_adAdapters, [price](IAdAdapter& a) {
               return Allows(a, &AdConfig::enableInterstitial) && a.canShowHighInterstitialAdPrice(price);
           }) != nullptr;
}

}  // namespace VeskGames::ad

/*
 * Stands in for a real ad network by writing a log line for nearly every call and answering at
 * once. The factory is registered during static initialisation, and init then stores the
 * configuration whose ad unit ids the show calls hand back. A show logs, reports a tracking event
 * and closes the listener before it returns, so no state is carried from a load to a show.
 */
#include "game/ads/DebugAdAdapter.h"

#include "engine/Log.h"
#include "game/ads/AdAdapterRegistry.h"
#include "game/tracking/DataTrackingManager.h"

namespace VeskGames::ad {

namespace {

// The constant exists for its initialiser, which adds the factory to the registry as the program
// starts. Each call of the factory makes a new adapter.
const bool kRegistered =
    AdAdapterRegistry::Register(DebugAdAdapter::kClassName, [] { return std::make_shared<DebugAdAdapter>(); });

void Log(const char* line) { engine::Log::Info(line); }

// The report server's tracker sits above the ad layer; the tracking
// manager hands the event to it (and to every other tracker).
void Report(const char* name) { Tracking::DataTrackingManager::Instance()->trackEvent(name, nullptr, nullptr); }

}  // namespace

// Keeps its own copy of the configuration; until this has run, the shows close with the ids of a
// default AdConfig. The app id and key are not used.
void DebugAdAdapter::init(const std::string&, const std::string&, const Config::AdConfig& config) {
    _adConfig = config;
    Log("init debug ad!");
}

// The load listener is dropped without a call, so a caller gets neither a success nor an error
// from a preload here.
void DebugAdAdapter::preloadRewardVideoAd(bool, std::shared_ptr<AdLoadListener>, bool) {
    Log("preload debug reward ad!");
}

void DebugAdAdapter::preloadInterstitialAd(int, int, bool, std::shared_ptr<AdLoadListener>, bool) {
    Log("preload debug interstitial ad!");
}

void DebugAdAdapter::showBannerAd(int, int, bool, std::shared_ptr<AdShowListener>) { Log("show debug banner!"); }
void DebugAdAdapter::hideBanner() { Log("hide debug banner!"); }
void DebugAdAdapter::showNative(float, float, float, float, const std::string&) { Log("show debug native"); }
void DebugAdAdapter::hideNative() { Log("hide debug native"); }
void DebugAdAdapter::showSplash() { Log("show debug splash"); }

bool DebugAdAdapter::canShowRewardAd() {
    Log("canShowRewardAd debug!");
    return true;
}

bool DebugAdAdapter::canShowInterstitialAd() {
    Log("canShowInterstitialAd debug!");
    return true;
}

bool DebugAdAdapter::canShowHighInterstitialAdPrice(float) {
    Log("can show high price");
    return true;
}

bool DebugAdAdapter::canShowHighRewardAdPrice(float) {
    Log("can show high price");
    return true;
}

// onClose runs inside this call, after the event is reported, so the caller's close handling is
// finished before the show returns. With rewardID "R" the listener gets "R" and a null AdInfo,
// which it has to accept.
void DebugAdAdapter::showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string&) {
    Log("show debug reward ad!");
    Report("DebugReward");
    if (listener) listener->onClose(_adConfig.rewardID, nullptr);
}

void DebugAdAdapter::showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string&) {
    Log("show debug interstitial ad!");
    Report("DebugInterstitial");
    if (listener) listener->onClose(_adConfig.interstitialID, nullptr);
}

void DebugAdAdapter::showImageInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string&) {
    // The test compares this text character by character, so the two have to change together.
    Log("show debug iamgeInterstitial ad!");
    Report("DebugImageInterstitial");
    if (listener) listener->onClose(_adConfig.imageInterstitialID, nullptr);
}

}  // namespace VeskGames::ad

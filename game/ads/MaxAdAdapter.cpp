/*
 * Turns the ad manager's requests into calls on the static MaxSdk. init has to come first: it
 * keeps the configuration, starts the SDK and makes a callback object for each enabled kind, and
 * the preload and show methods do nothing useful before that. A preload passes its gates in a
 * fixed order (error report, readiness, busy time-out, busy flag) before it stores a listener and
 * asks for a load. A show stores its listener and position before it calls the SDK. Rewarded and
 * interstitial ads run through matching code with separate state, but share the time of the last
 * error report.
 */
#include "game/ads/MaxAdAdapter.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "engine/sdk/MaxSdk.h"
#include "game/ads/AdAdapterRegistry.h"
#include "game/ads/MaxBannerCallback.h"
#include "game/ads/MaxInterstitialCallback.h"
#include "game/ads/MaxRewardCallback.h"
#include "game/ads/NativeADSizeCalc.h"
#include "game/frame/GameUtils.h"
#include "game/frame/KivoMainThreadDispatcher.h"
#include "game/platform/GamePlugin.h"
#include "game/tracking/DataTrackingManager.h"

namespace VeskGames::ad {

using engine::sdk::MaxSdk;
using Utils::GamePlugin;

namespace {

// Initialising this constant at program start is what registers the maker. An adapter made this
// way is still without a configuration, so init must follow.
const bool kRegistered =
    AdAdapterRegistry::Register(MaxAdAdapter::kClassName, [] { return std::make_shared<MaxAdAdapter>(); });

void Track(const char* name) { Tracking::DataTrackingManager::Instance()->trackEvent(name, nullptr, nullptr); }

// The unit ids of a configuration: the text as configured (the id loads are
// asked for) and each of its comma-separated ids.
bool IsOneOf(const std::string& unit, const std::string& configured, const std::vector<std::string>& ids) {
    // An id left out of the configuration is empty too, so without this line an empty unit would
    // equal it and be taken as this adapter's own.
    if (unit.empty()) return false;
    // With "a,b" configured, "a,b", "a" and "b" all match and "c" does not.
    return unit == configured || std::find(ids.begin(), ids.end(), unit) != ids.end();
}

// The batch of one error map: one event per key, the count as its value.
void ReportErrors(const char* event, std::map<std::string, int>& errors) {
    for (const auto& [key, count] : errors) {
        // An entry "r204" counted three times goes out as the single parameter "r204" = "3".
        const Tracking::TrackParameters parameters{{key, engine::ToString(count)}};
        Tracking::DataTrackingManager::Instance()->trackEvent(event, &parameters, nullptr);
    }
    // Emptied only after the loop, which still refers to the entries; the next batch then counts
    // from zero.
    errors = {};
}

void Count(std::map<std::string, int>& errors, const std::string& id, const std::string& message) {
    // A missing key is created with 0, so the first error makes it 1. Id and message are joined
    // without a separator: "r" and "204" become "r204".
    ++errors[id + message];
}

}  // namespace

MaxAdAdapter::MaxAdAdapter() = default;
MaxAdAdapter::~MaxAdAdapter() = default;

int MaxAdAdapter::GetNativeX() {
    // The size calculation works in pixels and the SDK in points, hence the two conversions. At a
    // density of 3 the 300 points are 900 pixels, and a left edge at 90 pixels comes back as 30
    // points.
    return GamePlugin::Px2Dp(NativeADSizeCalc::Instance()->GetNativeLeft(GamePlugin::Dp2Px(300)));
}

int MaxAdAdapter::GetNativeY() { return GamePlugin::Px2Dp(NativeADSizeCalc::Instance()->GetNativeTop()); }

void MaxAdAdapter::init(const std::string&, const std::string& appKey, const Config::AdConfig& config) {
    // Called for its effect, before the SDK starts: events come on the SDK's own thread and their
    // effects have to be queued onto the main one.
    Thread::KivoMainThreadDispatcher::Instance();
    // A copy, so later changes to the caller's configuration do not reach this adapter.
    _adConfig = config;
    MaxSdk::SetSdkKey(appKey);
    MaxSdk::InitializeSdk();
    if (_adConfig.debug) MaxSdk::ShowMediationDebugger();
    initialized = true;
    // A kind that is switched off keeps a null callback, which its preload method checks for.
    if (_adConfig.enableReward) _rewardCallback = MaxRewardCallback::Create(this);
    if (_adConfig.enableInterstitial) _interstitialCallback = MaxInterstitialCallback::Create(this);
    if (_adConfig.enableBanner) {
        _bannerCallback = MaxBannerCallback::Create(this, _adConfig.loadTimeout);
        // The banner is created once, here; showing and hiding it later only name its id.
        MaxSdk::CreateBanner(_adConfig.bannerID, MaxSdk::AdViewPosition::BottomCenter);
        MaxSdk::SetBannerBackgroundColor(_adConfig.bannerID, engine::Color::clear());
    }
    if (_adConfig.enableNative) CreateNative();
}

void MaxAdAdapter::CreateNative() {
    // The place comes from the host's density: without the host there is
    // no native ad, and the rest of the network still serves.
    try {
        // The arguments are worked out before the call, so when one of them throws, CreateMRec is
        // not reached.
        MaxSdk::CreateMRec(_adConfig.nativeID, float(GetNativeX()), float(GetNativeY()));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("MaxAdAdapter: the native ad could not be placed: ") + e.what());
    }
}

void MaxAdAdapter::SendErrorReport() {
    if (!_adConfig.enableErrorReport) return;
    const int64_t now = Utils::GameUtils::CurrentTimeMillis();
    // With no earlier report the batch goes at once. With an interval of 60, a preload exactly
    // 60,000 ms after the last report is still held back and one at 60,001 ms is not. The cast
    // comes before the multiplication so that a long interval cannot overflow an int.
    if (lastSendErrorTime && now - *lastSendErrorTime <= int64_t(_adConfig.reportInterval) * 1000) return;
    if (!rewardErrorDic.empty()) {
        // Stamped only when something is sent, so a pass over empty maps does not start an
        // interval. The check above is already done, so the second map still goes out in the same
        // pass.
        lastSendErrorTime = now;
        ReportErrors("RewardError", rewardErrorDic);
    }
    if (!interstitialErrorDic.empty()) {
        lastSendErrorTime = now;
        ReportErrors("InterstitialError", interstitialErrorDic);
    }
}

void MaxAdAdapter::RewardErrorReport(const std::string& id, const std::string& message) {
    if (_adConfig.enableErrorReport) Count(rewardErrorDic, id, message);
}

void MaxAdAdapter::InterstitialErrorReport(const std::string& id, const std::string& message) {
    if (_adConfig.enableErrorReport) Count(interstitialErrorDic, id, message);
}

bool MaxAdAdapter::IsRewardUnit(const std::string& unit) const {
    return IsOneOf(unit, _adConfig.rewardID, _adConfig.getRewardIDs());
}

bool MaxAdAdapter::IsInterstitialUnit(const std::string& unit) const {
    return IsOneOf(unit, _adConfig.interstitialID, _adConfig.getInterstitialIDs());
}

void MaxAdAdapter::preloadRewardVideoAd(bool, std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) {
    if (!initialized || !_adConfig.enableReward || !_rewardCallback) return;
    // Ahead of the ready and busy checks, so a due batch goes out even when this call ends up
    // loading nothing.
    SendErrorReport();
    // Either switch passes over the ready check only. A loaded ad still holds the busy flag, so
    // the new load also needs isIgnoreBusy or an expired time-out.
    if (isIgnoreReady || _adConfig.isIgnoreReady) {
        if (MaxSdk::IsRewardedAdReady(_adConfig.rewardID))
            engine::Log::Info("max reward ad is ready, but isIgnoreReady!");
    } else if (MaxSdk::IsRewardedAdReady(_adConfig.rewardID)) {
        engine::Log::Info("max reward ad is ready, skip load!");
        return;
    }
    // A time-out of 0 or less means that the flag never expires. Clearing it here, before the busy
    // check, lets this same call go on to load.
    if (_adConfig.loadTimeout > 0 && _rewardCallback->isBusyTimeOut(_adConfig.loadTimeout)) {
        engine::Log::Info("max reward load time out, clear busy state!");
        _rewardCallback->isBusy(false);
        Track("RewardBusyTimeout");
    }
    if (_rewardCallback->isBusy() && !_adConfig.isIgnoreBusy) {
        engine::Log::Info("max reward ad is busy, skip load!");
        return;
    }
    // A copy: a combinator hands one listener to every network, and each
    // counts only its own errors.
    rewardLoadListener = listener ? std::make_shared<AdLoadListener>(*listener) : std::make_shared<AdLoadListener>();
    // The caller's callback is moved out of the copy, so the caller's own listener stays as it
    // was. The lambda holds a plain pointer to this adapter, which must still exist when a load
    // error arrives.
    rewardLoadListener->onErrorListener =
        Chain(std::move(rewardLoadListener->onErrorListener),
              [this](const std::string& id, const std::string& message) { RewardErrorReport(id, message); });
    engine::Log::Info("preload max reward Ad!");
    // Set before the load is asked for, so that a further preload is held back while the answer is
    // pending.
    _rewardCallback->isBusy(true);
    MaxSdk::LoadRewardedAd(_adConfig.rewardID);
}

void MaxAdAdapter::preloadInterstitialAd(int, int, bool, std::shared_ptr<AdLoadListener> listener,
                                         bool isIgnoreReady) {
    // The same gates as for rewarded ads, with this kind's own callback, flag and listener. Size
    // and orientation are not used.
    if (!initialized || !_adConfig.enableInterstitial || !_interstitialCallback) return;
    SendErrorReport();
    if (isIgnoreReady || _adConfig.isIgnoreReady) {
        if (MaxSdk::IsInterstitialReady(_adConfig.interstitialID))
            engine::Log::Info("max interstitial ad is ready, but isIgnoreReady!");
    } else if (MaxSdk::IsInterstitialReady(_adConfig.interstitialID)) {
        engine::Log::Info("max interstitial ad is ready, skip load!");
        return;
    }
    if (_adConfig.loadTimeout > 0 && _interstitialCallback->isBusyTimeOut(_adConfig.loadTimeout)) {
        engine::Log::Info("max interstitial load time out, clear busy state!");
        _interstitialCallback->isBusy(false);
        Track("InterstitialBusyTimeout");
    }
    if (_interstitialCallback->isBusy() && !_adConfig.isIgnoreBusy) {
        engine::Log::Info("max interstitial ad is busy, skip load!");
        return;
    }
    // A copy: a combinator hands one listener to every network, and each
    // counts only its own errors.
    interstitialLoadListener = listener ? std::make_shared<AdLoadListener>(*listener) : std::make_shared<AdLoadListener>();
    interstitialLoadListener->onErrorListener =
        Chain(std::move(interstitialLoadListener->onErrorListener),
              [this](const std::string& id, const std::string& message) { InterstitialErrorReport(id, message); });
    engine::Log::Info("preload max interstitial Ad!");
    _interstitialCallback->isBusy(true);
    MaxSdk::LoadInterstitial(_adConfig.interstitialID);
}

void MaxAdAdapter::showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    if (!initialized || !MaxSdk::IsRewardedAdReady(_adConfig.rewardID)) {
        // The manager's flags wait for an answer: nothing is coming.
        if (listener) listener->onError(_adConfig.rewardID, kNoAdReady);
        return;
    }
    // Each show replaces the listener and position of the one before, and does so before the SDK
    // is called, so that its events find the new ones.
    rewardShowListener = std::move(listener);
    lastRewardPosition = position;
    MaxSdk::ShowRewardedAd(_adConfig.rewardID, position);
}

void MaxAdAdapter::showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    if (!initialized || !MaxSdk::IsInterstitialReady(_adConfig.interstitialID)) {
        if (listener) listener->onError(_adConfig.interstitialID, kNoAdReady);
        return;
    }
    interstitialShowListener = std::move(listener);
    lastInterstitialPosition = position;
    MaxSdk::ShowInterstitial(_adConfig.interstitialID, position);
}

void MaxAdAdapter::showImageInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string&) {
    // This network has no such ads, so the caller gets its answer at once instead of waiting.
    if (listener) listener->onError(_adConfig.imageInterstitialID, kNoAdReady);
}

bool MaxAdAdapter::canShowRewardAd() { return MaxSdk::IsRewardedAdReady(_adConfig.rewardID); }

bool MaxAdAdapter::canShowInterstitialAd() { return MaxSdk::IsInterstitialReady(_adConfig.interstitialID); }

void MaxAdAdapter::showBannerAd(int, int, bool, std::shared_ptr<AdShowListener>) {
    // Size and place are ignored: init fixed the banner at the bottom centre.
    if (initialized && _adConfig.enableBanner) MaxSdk::ShowBanner(_adConfig.bannerID);
}

void MaxAdAdapter::hideBanner() {
    if (initialized && _adConfig.enableBanner) MaxSdk::HideBanner(_adConfig.bannerID);
}

// Goes through showBannerAd to keep its guards; the arguments given here are ignored there.
void MaxAdAdapter::ReshowBanner() { showBannerAd(0, 0, false, nullptr); }

void MaxAdAdapter::showNative(float, float y, float, float, const std::string&) {
    if (!initialized || !_adConfig.enableNative) return;
    try {
        // Only the height on screen follows the request; x stays at the centred resting place. At
        // a density of 3, a y of 900 pixels becomes 300 points.
        MaxSdk::UpdateMRecPosition(_adConfig.nativeID, float(GetNativeX()), float(GamePlugin::Px2Dp(int(y))));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("MaxAdAdapter: the native ad could not be placed: ") + e.what());
        // Leaves before the ad is shown, so no show is tracked for an ad that could not be placed.
        return;
    }
    MaxSdk::ShowMRec(_adConfig.nativeID);
    Track("Max_Native_Show");
}

void MaxAdAdapter::hideNative() {
    if (!initialized || !_adConfig.enableNative) return;
    MaxSdk::HideMRec(_adConfig.nativeID);
    // showNative may have moved the ad, so it is created again at its resting place for the next
    // use.
    CreateNative();
}

}  // namespace VeskGames::ad

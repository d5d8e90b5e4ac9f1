/*
 * Passes interstitial events to the listeners held by the adapter and clears the busy state when
 * an attempt fails or the ad is dismissed. Load failures go to interstitialLoadListener; display,
 * display failure and dismissal go to interstitialShowListener; a finished load and a click reach
 * neither. The handlers read listeners and position from the adapter when they run, so the adapter
 * must still exist then.
 */
#include "game/ads/MaxInterstitialCallback.h"

#include "engine/Log.h"
#include "engine/Text.h"
#include "game/ads/MaxAdAdapter.h"
#include "game/ads/detail/MaxReport.h"
#include "game/tracking/DataTrackingManager.h"

namespace VeskGames::ad {

using engine::sdk::MaxAdInfo;
using engine::sdk::MaxErrorInfo;
using Events = engine::sdk::MaxSdkCallbacks::Interstitial;

using detail::CodeText;
using detail::TrackAt;

bool MaxInterstitialCallback::Owns(const std::string& unit) const { return _adAdapter->IsInterstitialUnit(unit); }

std::shared_ptr<MaxInterstitialCallback> MaxInterstitialCallback::Create(MaxAdAdapter* adapter) {
    auto self = std::make_shared<MaxInterstitialCallback>(adapter);
    // The handlers sit in a queue this object owns, so they refer back to it weakly; the pointer
    // returned to the caller is what keeps them working.
    std::weak_ptr<MaxInterstitialCallback> weak = self;
    using C = MaxInterstitialCallback;
    detail::MaxEventQueue& q = self->events_;
    q.On(weak, [](C& c, const std::string& unit, const MaxAdInfo&) { c.OnInterstitialLoadedEvent(unit); },
         Events::OnAdLoadedEvent);
    q.On(weak, [](C& c, const std::string& unit, const MaxErrorInfo& e) { c.OnInterstitialFailedEvent(unit, e); },
         Events::OnAdLoadFailedEvent);
    // This event brings the error and the ad info together, hence the longer parameter list; the
    // handler needs just the error.
    q.On(weak,
         [](C& c, const std::string& unit, const MaxErrorInfo& e, const MaxAdInfo&) {
             c.InterstitialFailedToDisplayEvent(unit, e);
         },
         Events::OnAdDisplayFailedEvent);
    q.On(weak, [](C& c, const std::string& unit, const MaxAdInfo&) { c.OnInterstitialDisplayedEvent(unit); },
         Events::OnAdDisplayedEvent);
    q.On(weak, [](C& c, const std::string& unit, const MaxAdInfo&) { c.onInterstitialAdClick(unit); },
         Events::OnAdClickedEvent);
    q.On(weak, [](C& c, const std::string& unit, const MaxAdInfo&) { c.OnInterstitialDismissedEvent(unit); },
         Events::OnAdHiddenEvent);
    return self;
}

void MaxInterstitialCallback::OnInterstitialLoadedEvent(const std::string& unit) {
    // The busy state is left as it is: a loaded ad still has to be shown, and the two failure
    // handlers and the dismissal clear it.
    engine::Log::Info("MaxInterstitialCallback OnInterstitialLoadedEvent unitID:" + unit);
}

void MaxInterstitialCallback::OnInterstitialFailedEvent(const std::string& unit, const MaxErrorInfo& error) {
    engine::Log::Info("MaxInterstitialCallback OnInterstitialFailedEvent " + unit + " " + CodeText(error));
    // Cleared before the listener is told, so that a new load started from inside onError does not
    // meet the busy mark of the failed one.
    isBusy(false);
    if (_adAdapter->interstitialLoadListener) _adAdapter->interstitialLoadListener->onError(unit, CodeText(error));
}

void MaxInterstitialCallback::InterstitialFailedToDisplayEvent(const std::string& unit, const MaxErrorInfo& error) {
    engine::Log::Info("MaxInterstitialCallback InterstitialFailedToDisplayEvent " + unit + " " + CodeText(error));
    isBusy(false);
    // An ad that could not be displayed is an error of the show, so the load listener hears
    // nothing of it.
    if (_adAdapter->interstitialShowListener) _adAdapter->interstitialShowListener->onError(unit, CodeText(error));
}

void MaxInterstitialCallback::OnInterstitialDisplayedEvent(const std::string& unit) {
    engine::Log::Info("MaxInterstitialCallback OnInterstitialDisplayedEvent");
    // The position comes from the adapter, not from the event. The click handler reads the same
    // field later, so show and click carry one position as long as the adapter keeps it unchanged
    // in between.
    TrackAt("Max_Interstitial_Show", _adAdapter->lastInterstitialPosition);
    if (_adAdapter->interstitialShowListener) _adAdapter->interstitialShowListener->onAdShow(unit);
}

void MaxInterstitialCallback::onInterstitialAdClick(const std::string&) {
    engine::Log::Info("MaxInterstitialCallback onInterstitialAdClick");
    TrackAt("Max_Interstitial_Click", _adAdapter->lastInterstitialPosition);
}

void MaxInterstitialCallback::OnInterstitialDismissedEvent(const std::string& unit) {
    engine::Log::Info("MaxInterstitialCallback OnInterstitialDismissedEvent " + unit);
    isBusy(false);
    if (_adAdapter->interstitialShowListener) _adAdapter->interstitialShowListener->onDissmiss(unit);
}

}  // namespace VeskGames::ad

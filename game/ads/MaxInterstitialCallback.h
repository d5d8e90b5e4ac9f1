// The interstitial events of the mediation SDK for one MaxAdAdapter, and
// the busy state of its interstitial loads. Every effect runs on the main
// thread. An interstitial is reported as dismissed, never as closed.
#pragma once

#include <memory>
#include <string>

#include "engine/sdk/MaxSdkCallbacks.h"
#include "game/ads/detail/MaxBusyState.h"
#include "game/ads/detail/MaxEventQueue.h"

namespace VeskGames::ad {

class MaxAdAdapter;

class MaxInterstitialCallback : public detail::MaxBusyState,
                                public std::enable_shared_from_this<MaxInterstitialCallback> {
public:
    MaxAdAdapter* _adAdapter;

    static std::shared_ptr<MaxInterstitialCallback> Create(MaxAdAdapter* adapter);
    explicit MaxInterstitialCallback(MaxAdAdapter* adapter) : _adAdapter(adapter) {}

    // An event of one of the adapter's own interstitial units.
    bool Owns(const std::string& unit) const;

    void OnInterstitialLoadedEvent(const std::string& unit);
    void OnInterstitialFailedEvent(const std::string& unit, const engine::sdk::MaxErrorInfo& error);
    void InterstitialFailedToDisplayEvent(const std::string& unit, const engine::sdk::MaxErrorInfo& error);
    void OnInterstitialDisplayedEvent(const std::string& unit);
    void onInterstitialAdClick(const std::string& unit);
    void OnInterstitialDismissedEvent(const std::string& unit);

private:
    detail::MaxEventQueue events_;
};

}  // namespace VeskGames::ad

// The banner events of the mediation SDK for one MaxAdAdapter: a shown
// banner is reported, a failed load is retried `loadTimeout` seconds later
// (on the next frame with 0) while the ad manager still wants the banner.
// Every effect runs on the main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/sdk/MaxSdkCallbacks.h"
#include "game/ads/detail/MaxEventQueue.h"

namespace VeskGames::ad {

class MaxAdAdapter;

class MaxBannerCallback : public std::enable_shared_from_this<MaxBannerCallback> {
public:
    MaxAdAdapter* _adAdapter;
    int loadTimeout = 0;  // seconds

    // Subscribed, with the scene object "MaxBannerCallback" that runs the
    // retries.
    static std::shared_ptr<MaxBannerCallback> Create(MaxAdAdapter* adapter, int loadTimeout);
    MaxBannerCallback(MaxAdAdapter* adapter, int timeout) : _adAdapter(adapter), loadTimeout(timeout) {}

    // An event of one of the adapter's own banner units.
    bool Owns(const std::string& unit) const;

    void OnBannerAdLoadedEvent(const std::string& unit);
    void OnBannerAdLoadFailedEvent(const std::string& unit, const engine::sdk::MaxErrorInfo& error);
    void OnBannerAdClickedEvent(const std::string& unit);
    void OnBannerAdExpandedEvent(const std::string& unit);
    void OnBannerAdCollapsedEvent(const std::string& unit);
    // The delayed retry: the banner again if the ad manager still shows one.
    void ReloadBanner();

private:
    detail::MaxEventQueue events_;
};

}  // namespace VeskGames::ad

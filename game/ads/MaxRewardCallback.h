// The rewarded-ad events of the mediation SDK for one MaxAdAdapter, and the
// busy state of its rewarded loads. Every effect runs on the main thread
// (the events come on the SDK's own thread and are queued). The reward is
// reported to the show listener as a close with no AdInfo; leaving the ad
// as a dismiss.
#pragma once

#include <memory>
#include <string>

#include "engine/sdk/MaxSdkCallbacks.h"
#include "game/ads/detail/MaxBusyState.h"
#include "game/ads/detail/MaxEventQueue.h"

namespace VeskGames::ad {

class MaxAdAdapter;

class MaxRewardCallback : public detail::MaxBusyState, public std::enable_shared_from_this<MaxRewardCallback> {
public:
    MaxAdAdapter* _adAdapter;

    // Made and subscribed to the rewarded events.
    static std::shared_ptr<MaxRewardCallback> Create(MaxAdAdapter* adapter);
    explicit MaxRewardCallback(MaxAdAdapter* adapter) : _adAdapter(adapter) {}

    // An event of one of the adapter's own reward units.
    bool Owns(const std::string& unit) const;

    // The handlers, on the main thread.
    void onRewardedVideoAdLoaded(const std::string& unit);
    void onRewardedVideoAdLoadFail(const std::string& unit, const engine::sdk::MaxErrorInfo& error);
    void onRewardedVideoAdPlayFail(const std::string& unit, const engine::sdk::MaxErrorInfo& error);
    void OnRewardedAdDisplayedEvent(const std::string& unit);
    void onRewardedVideoAdPlayClicked(const std::string& unit);
    void OnRewardedAdDismissedEvent(const std::string& unit);
    void OnRewardedAdReceivedRewardEvent(const std::string& unit, const engine::sdk::MaxReward& reward);

private:
    detail::MaxEventQueue events_;
};

}  // namespace VeskGames::ad

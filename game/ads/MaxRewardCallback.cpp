/*
 * Passes rewarded-ad events to the adapter's load and show listeners, tracks show, click and
 * dismissal with the adapter's last reward position, and clears the busy state on failure, reward
 * or dismissal. Create subscribes the handlers, which hold no state of their own about the ad
 * being shown. Reward and dismissal arrive as separate events and are passed on separately, so a
 * listener must combine them itself. The adapter has to outlive the handling of its events.
 */
#include "game/ads/MaxRewardCallback.h"

#include "engine/Log.h"
#include "engine/Text.h"
#include "game/ads/MaxAdAdapter.h"
#include "game/ads/detail/MaxReport.h"
#include "game/tracking/DataTrackingManager.h"

namespace VeskGames::ad {

using engine::sdk::MaxAdInfo;
using engine::sdk::MaxErrorInfo;
using engine::sdk::MaxReward;
using engine::sdk::MaxSdkCallbacks;
using Events = engine::sdk::MaxSdkCallbacks::Rewarded;

using detail::CodeText;
using detail::TrackAt;

bool MaxRewardCallback::Owns(const std::string& unit) const { return _adAdapter->IsRewardUnit(unit); }

std::shared_ptr<MaxRewardCallback> MaxRewardCallback::Create(MaxAdAdapter* adapter) {
    auto self = std::make_shared<MaxRewardCallback>(adapter);
    // A weak pointer avoids a cycle through the object's own queue; once the caller drops the
    // returned pointer, the subscriptions do not keep the object alive.
    std::weak_ptr<MaxRewardCallback> weak = self;
    using C = MaxRewardCallback;
    detail::MaxEventQueue& q = self->events_;
    q.On(weak, [](C& c, const std::string& unit, const MaxAdInfo&) { c.onRewardedVideoAdLoaded(unit); },
         Events::OnAdLoadedEvent);
    q.On(weak, [](C& c, const std::string& unit, const MaxErrorInfo& e) { c.onRewardedVideoAdLoadFail(unit, e); },
         Events::OnAdLoadFailedEvent);
    q.On(weak,
         [](C& c, const std::string& unit, const MaxErrorInfo& e, const MaxAdInfo&) {
             c.onRewardedVideoAdPlayFail(unit, e);
         },
         Events::OnAdDisplayFailedEvent);
    q.On(weak, [](C& c, const std::string& unit, const MaxAdInfo&) { c.OnRewardedAdDisplayedEvent(unit); },
         Events::OnAdDisplayedEvent);
    q.On(weak, [](C& c, const std::string& unit, const MaxAdInfo&) { c.onRewardedVideoAdPlayClicked(unit); },
         Events::OnAdClickedEvent);
    q.On(weak, [](C& c, const std::string& unit, const MaxAdInfo&) { c.OnRewardedAdDismissedEvent(unit); },
         Events::OnAdHiddenEvent);
    // The reward has an event of its own, apart from OnAdHiddenEvent, so leaving the ad early can
    // be told from earning the reward.
    q.On(weak,
         [](C& c, const std::string& unit, const MaxReward& reward, const MaxAdInfo&) {
             c.OnRewardedAdReceivedRewardEvent(unit, reward);
         },
         Events::OnAdReceivedRewardEvent);
    return self;
}

void MaxRewardCallback::onRewardedVideoAdLoaded(const std::string&) {
    // A finished load is just logged: rewardLoadListener is not called and the busy state is not
    // touched here.
    engine::Log::Info("MaxRewardCallback onRewardedVideoAdLoaded");
}

void MaxRewardCallback::onRewardedVideoAdLoadFail(const std::string& unit, const MaxErrorInfo& error) {
    engine::Log::Info("MaxRewardCallback onRewardedVideoAdLoadFail " + CodeText(error));
    // The busy state goes first because the listener may react to onError by asking for another ad
    // at once.
    isBusy(false);
    if (_adAdapter->rewardLoadListener) _adAdapter->rewardLoadListener->onError(unit, CodeText(error));
}

void MaxRewardCallback::onRewardedVideoAdPlayFail(const std::string& unit, const MaxErrorInfo& error) {
    engine::Log::Info("MaxRewardCallback onRewardedVideoAdPlayFail " + unit + " " + CodeText(error));
    isBusy(false);
    // The load listener is left out, since the failure belongs to the showing; the error reaches
    // the show listener as text made by CodeText.
    if (_adAdapter->rewardShowListener) _adAdapter->rewardShowListener->onError(unit, CodeText(error));
}

void MaxRewardCallback::OnRewardedAdDisplayedEvent(const std::string& unit) {
    engine::Log::Info("MaxRewardCallback OnRewardedAdDisplayedEvent");
    TrackAt("Max_RewardedVideo_Show", _adAdapter->lastRewardPosition);
    if (_adAdapter->rewardShowListener) _adAdapter->rewardShowListener->onAdShow(unit);
}

void MaxRewardCallback::onRewardedVideoAdPlayClicked(const std::string&) {
    engine::Log::Info("MaxRewardCallback onRewardedVideoAdPlayClicked");
    TrackAt("Max_RewardedVideo_Click", _adAdapter->lastRewardPosition);
}

void MaxRewardCallback::OnRewardedAdDismissedEvent(const std::string& unit) {
    engine::Log::Info("MaxRewardCallback OnRewardedAdDismissedEvent");
    TrackAt("Max_RewardedVideo_ismiss", _adAdapter->lastRewardPosition);
    // If the reward came first, the state is already clear and this sets it to false again; it
    // matters when the user leaves without a reward.
    isBusy(false);
    if (_adAdapter->rewardShowListener) _adAdapter->rewardShowListener->onDissmiss(unit);
}

void MaxRewardCallback::OnRewardedAdReceivedRewardEvent(const std::string& unit, const MaxReward& reward) {
    engine::Log::Info("MaxRewardCallback OnRewardedAdReceivedRewardEvent isReward:" + reward.ToString());
    isBusy(false);
    // This call is how a listener learns that the reward was earned. A rewarded showing gives
    // onAdShow, onClose and onDissmiss, while one left early gives onAdShow and onDissmiss without
    // onClose. The reward's contents go to the log alone, and the listener must accept a null
    // second argument.
    if (_adAdapter->rewardShowListener) _adAdapter->rewardShowListener->onClose(unit, nullptr);
}

}  // namespace VeskGames::ad

/*
 * Empties the handler lists that MaxSdkCallbacks holds and turns rewards and error codes into the
 * texts that callers read. The events are static members shared by the whole process, so a handler
 * added in one run stays registered until RemoveAll or a Remove drops it. Each Clear takes that
 * event's own lock, so the reset is not one atomic step. A raise that has already copied its
 * handlers still runs them afterwards.
 */
#include "engine/sdk/MaxSdkCallbacks.h"

namespace engine::sdk {

std::string MaxReward::ToString() const { return "Reward: " + std::to_string(amount) + " " + label; }

void MaxSdkCallbacks::RemoveAll() {
    OnSdkInitializedEvent.Clear();
    // The loops are split by handler signature because each needs a single pointer type. A newly
    // declared event has to be added here by hand, or its handlers outlive the reset.
    for (AdEvent* e : {&Rewarded::OnAdLoadedEvent, &Rewarded::OnAdDisplayedEvent, &Rewarded::OnAdClickedEvent,
                       &Rewarded::OnAdRevenuePaidEvent, &Rewarded::OnAdHiddenEvent, &Interstitial::OnAdLoadedEvent,
                       &Interstitial::OnAdDisplayedEvent, &Interstitial::OnAdClickedEvent,
                       &Interstitial::OnAdRevenuePaidEvent, &Interstitial::OnAdHiddenEvent, &Banner::OnAdLoadedEvent,
                       &Banner::OnAdClickedEvent, &Banner::OnAdRevenuePaidEvent, &Banner::OnAdExpandedEvent,
                       &Banner::OnAdCollapsedEvent, &MRec::OnAdLoadedEvent, &MRec::OnAdClickedEvent,
                       &MRec::OnAdRevenuePaidEvent, &MRec::OnAdExpandedEvent, &MRec::OnAdCollapsedEvent})
        e->Clear();
    for (ErrorEvent* e : {&Rewarded::OnAdLoadFailedEvent, &Interstitial::OnAdLoadFailedEvent, &Banner::OnAdLoadFailedEvent,
                          &MRec::OnAdLoadFailedEvent})
        e->Clear();
    Rewarded::OnAdDisplayFailedEvent.Clear();
    Interstitial::OnAdDisplayFailedEvent.Clear();
    Rewarded::OnAdReceivedRewardEvent.Clear();
}

const char* MaxErrorMessage(MaxErrorCode code) {
    switch (code) {
        case MaxErrorCode::Unspecified: return "Unspecified error";
        case MaxErrorCode::NoFill: return "No Fill";
        case MaxErrorCode::AdLoadFailed: return "Ad load failed";
        case MaxErrorCode::AdDisplayFailed: return "Ad display failed";
        case MaxErrorCode::NetworkError: return "Network error";
        case MaxErrorCode::NetworkTimeout: return "Network timeout";
        case MaxErrorCode::NoNetwork: return "No network connection";
        case MaxErrorCode::FullscreenAdAlreadyShowing: return "Another full-screen ad is already showing";
        case MaxErrorCode::FullscreenAdNotReady: return "The full-screen ad is not ready";
    }
    // Reached by an integer cast to the enum that matches no case.
    return "Error";
}

}  // namespace engine::sdk

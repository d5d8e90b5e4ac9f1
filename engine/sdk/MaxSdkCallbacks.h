// The events of the ad mediation SDK stand-in (MaxSdk) and what they carry.
//
// Every event is raised on the SDK's event thread ("MaxSdk events"), never
// on the main thread and never inside the SDK call that caused it, in the
// order the SDK decided them. A handler must not touch scene objects or
// game state: it hands its work to the main thread with
// engine::Engine::Post (the game's KivoMainThreadDispatcher::Enqueue goes
// there) and captures what it needs by value.
//
//   MaxSdkCallbacks::Rewarded::OnAdLoadedEvent.Add(
//       [](const std::string& adUnitId, const MaxAdInfo& info) {
//           engine::Engine::Post([adUnitId, info] { /* main thread */ });
//       });
//
// Every ad event's first argument is the ad unit id it concerns.
#pragma once
#include <string>

#include "engine/sdk/MaxSdkEvent.h"

namespace engine::sdk {

// The SDK's error codes (the values its callers see in MaxErrorInfo::code).
enum class MaxErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
};

// The ad an event concerns. Display and revenue events carry the ad as it
// was shown (placement set); load events carry it as it was filled.
struct MaxAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "REWARDED", "INTER", "BANNER", "MREC"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;  // the show call's placement ("" for banners and MRECs)
    std::string creativeIdentifier;
    double revenue = 0;                   // US dollars this impression earned
    std::string revenuePrecision = "exact";  // "exact", "estimated", "publisher_defined" or "undefined"
    long latencyMillis = 0;               // how long the load took
};

struct MaxErrorInfo {
    MaxErrorCode code = MaxErrorCode::Unspecified;
    std::string message;
    int mediatedNetworkErrorCode = 0;
    std::string mediatedNetworkErrorMessage;
};

struct MaxReward {
    std::string label;
    int amount = 0;
    // "Reward: 10 coins".
    std::string ToString() const;
};

// What the initialised event reports.
struct MaxSdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string countryCode;  // two letters, "" when unknown
};

class MaxSdkCallbacks {
public:
    using AdEvent = MaxSdkEvent<const std::string& /*adUnitId*/, const MaxAdInfo&>;
    using ErrorEvent = MaxSdkEvent<const std::string& /*adUnitId*/, const MaxErrorInfo&>;
    using DisplayErrorEvent = MaxSdkEvent<const std::string& /*adUnitId*/, const MaxErrorInfo&, const MaxAdInfo&>;
    using RewardEvent = MaxSdkEvent<const std::string& /*adUnitId*/, const MaxReward&, const MaxAdInfo&>;

    // InitializeSdk has finished (also when it failed: no SDK key).
    static inline MaxSdkEvent<const MaxSdkConfiguration&> OnSdkInitializedEvent;

    struct Rewarded {
        static inline AdEvent OnAdLoadedEvent;
        static inline ErrorEvent OnAdLoadFailedEvent;
        static inline AdEvent OnAdDisplayedEvent;
        // The ad is gone (not shown, or consumed): load again.
        static inline DisplayErrorEvent OnAdDisplayFailedEvent;
        static inline AdEvent OnAdClickedEvent;
        static inline AdEvent OnAdRevenuePaidEvent;
        // Closed after the countdown: raised just before OnAdHiddenEvent.
        static inline RewardEvent OnAdReceivedRewardEvent;
        // Closed, with or without the reward.
        static inline AdEvent OnAdHiddenEvent;
    };

    struct Interstitial {
        static inline AdEvent OnAdLoadedEvent;
        static inline ErrorEvent OnAdLoadFailedEvent;
        static inline AdEvent OnAdDisplayedEvent;
        static inline DisplayErrorEvent OnAdDisplayFailedEvent;
        static inline AdEvent OnAdClickedEvent;
        static inline AdEvent OnAdRevenuePaidEvent;
        static inline AdEvent OnAdHiddenEvent;
    };

    // Banners and MRECs: loaded or failed after each create (and after a
    // show of a view whose last load failed); revenue paid when a loaded
    // view first shows; a click is followed by expanded and collapsed (the
    // advertiser's page would open and close over the game).
    struct Banner {
        static inline AdEvent OnAdLoadedEvent;
        static inline ErrorEvent OnAdLoadFailedEvent;
        static inline AdEvent OnAdClickedEvent;
        static inline AdEvent OnAdRevenuePaidEvent;
        static inline AdEvent OnAdExpandedEvent;
        static inline AdEvent OnAdCollapsedEvent;
    };

    struct MRec {
        static inline AdEvent OnAdLoadedEvent;
        static inline ErrorEvent OnAdLoadFailedEvent;
        static inline AdEvent OnAdClickedEvent;
        static inline AdEvent OnAdRevenuePaidEvent;
        static inline AdEvent OnAdExpandedEvent;
        static inline AdEvent OnAdCollapsedEvent;
    };

    // Removes every handler of every event (the engine's reset does this).
    static void RemoveAll();
};

// The SDK's text for a code ("No Fill").
const char* MaxErrorMessage(MaxErrorCode code);

}  // namespace engine::sdk

// The one call every part uses to report an analytics event: trackEvent fans
// it out to every registered tracker, in registration order, and to the
// analytics and attribution SDKs the manager drives itself (TalkingData,
// AppsFlyer). At application load it starts those SDKs, Umeng and
// RangersAppLog; it reports the start of the game and the screen, the moves
// between foreground and background, and takes the events the native host
// sends in as JSON (NativeTrackEvent: the host ad SDK's impressions and
// clicks).
//
// The manager sits below the configuration and the trackers: what it needs
// of the app configuration, and the few calls it makes into the trackers'
// layer (the report server's base channel, the track-server mirror, Umeng),
// are handed in at load (OnLoad) by that layer. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "game/frame/SingletonComponent.h"
#include "game/tracking/DataTracker.h"

namespace VeskGames::Tracking {

// The app configuration as the manager reads it.
struct TrackingAppConfig {
    std::string talkingDataKey;  // of the localized entry
    std::string channelID;       // GetChannelID() at load
    std::string appFlyersKey;
    std::string applicationID;
    std::string umengKey;
    std::string RangersAppLogId;
    bool trackingIOManualInit = true;
    std::string trackingIOKey;
};

// Calls into the trackers' layer; an empty one is skipped.
struct TrackingLinks {
    // VeskDataTracker::trackBase, the report server's base channel.
    std::function<void(const std::string& eventName, const TrackParameters* parameters)> trackBase;
    std::function<void()> umengInit;
    // The track-server mirror: its start, registration and login.
    std::function<void(const std::string& appKey, const std::string& channelId)> trackingIOInit;
    std::function<void(const std::string& account)> trackingIORegister;
    std::function<void(const std::string& account)> trackingIOLogin;
    // Every event: the mirror sends it when the app configuration names it.
    std::function<void(const std::string& eventName)> trackingIOEvent;
};

class DataTrackingManager : public VeskGames::Singleton::SingletonComponent<DataTrackingManager> {
public:
    // Nothing else uses it.
    static inline std::string TrackingIOKey;

    // Null until OnLoad.
    std::optional<TrackingAppConfig> appConfig;
    // AppsFlyer's developer key; empty: AppsFlyer is off.
    std::string _appFlyersKey;

    // The load-time start: keeps the configuration and the links, starts
    // TalkingData, reports "Base_StartGame" to the base channel, starts
    // AppsFlyer, Umeng and RangersAppLog as the configuration says.
    void OnLoad(TrackingAppConfig config, TrackingLinks links);

    // At most one tracker per class; a second one is refused with an error.
    void RegisterTracker(std::shared_ptr<DataTracker> dataTracker);
    // A tracker that goes away before the manager (a destroyed component).
    void UnregisterTracker(const DataTracker* dataTracker);

    void trackEvent(const std::string& eventName, const TrackParameters* parameters,
                    const TrackParameters* atadInfoParameters);
    void userSet(const TrackParameters& parameters);
    void login();
    void trackLevel(const std::string& type, const std::string& level);
    // "tracking login:" / "tracking Register:" and the account; the track-
    // server mirror logs the account in or registers it.
    void trackingLogin();
    void trackingRegister();
    // Starts the track-server mirror when the configuration asks for a
    // manual start. The host calls it once the game has loaded.
    void trackingIOManualInit();

    // The native host's events, a JSON object as text: "eventName",
    // "parameters" and "atadInfoParameters" (objects of strings or numbers).
    // A null value reaches TalkingData as "" and the trackers as an absent
    // key. Broken text logs "JavaTrackEvent Error" and is dropped.
    void NativeTrackEvent(const std::string& jsonData);
    // The same from an iOS host: "eventName", "position", "callbackInfo" at
    // the top level; errors log "IOSrackEvent Error".
    void IOSNativeTrackEvent(const std::string& jsonData);

    void InitAppsFlyer(const std::string& appFlyersKey);

    // Host texts longer than this are refused whole; a longer value of one
    // parameter is left out of the event.
    static constexpr size_t kMaxHostJsonBytes = size_t(1) << 20;
    static constexpr size_t kMaxHostValueBytes = 16 * 1024;

    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

private:
    void Track(const std::string& eventName, const TrackParameters* parameters,
               const TrackParameters* atadInfoParameters, const std::vector<std::string>* nullParameters);
    template <class F>
    void ForEachTracker(const char* what, F&& call);

    TrackingLinks links_;
    std::vector<std::pair<std::type_index, std::shared_ptr<DataTracker>>> _dataTrackers;
    int iterating_ = 0;      // fan-outs running (a tracker may report in turn)
    bool unregistered_ = false;  // entries left null by UnregisterTracker meanwhile
};

}  // namespace VeskGames::Tracking

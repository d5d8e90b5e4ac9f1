// The track-server mirror of the ReYun TrackingIO calls: each operation is
// passed to the SDK first and then sent to the studio's track server as one
// GET of base + "/track/event/" with a numeric event id, the device
// description and the call's own name/value pairs. The remote
// configuration's track-IO section switches it ("OpenVeskReYunTracker",
// off by default) and names the base ("VeskReYunTrackerUrl", ".../ocean");
// both are kept in the preferences, so the last known values also govern
// the start of a later run that begins before the configuration arrives.
// Fire and forget: the answer is not read. Main thread.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/frame/VeskSingleton.h"

class VeskReYunTracker : public vesk::Singleton<VeskReYunTracker> {
public:
    enum class EventId {
        init = 100,
        login = 101,
        reginster = 102,
        setEvent = 103,
        setryzf = 104,
        setTrackAdShow = 105,
        setTrackAdClick = 106,
    };
    static const char* EventIdName(EventId id);

    // The device description, in the order it is sent; filled at the first
    // event sent.
    static inline std::vector<std::pair<std::string, std::string>> allUserInfo;
    bool isInit = false;
    const std::string switchKey = "OpenVeskReYunTracker";
    const std::string urlKey = "VeskReYunTrackerUrl";
    std::string severUrl;  // fixed at the first event sent

    // The stored switch is 1; setting writes it.
    bool TrackOpen() const;
    void TrackOpen(bool value);
    // The stored base address (the default track server when none).
    std::string TrackUrl() const;
    void TrackUrl(const std::string& value);

    void init(const std::string& appKey, const std::string& channelId);
    // The server id goes to neither the SDK nor the track server.
    void login(const std::string& account, const std::string& serverId = "");
    // "register" (a reserved word here).
    void register_(const std::string& account);
    void setEvent(const std::string& eventName);
    void setryzf(const std::string& ryTID, const std::string& ryzfType, const std::string& hbType, float hbAmount);
    void setTrackAdShow(const std::string& adPlatform, const std::string& adId, bool playSuccess);
    void setTrackAdClick(const std::string& adPlatform, const std::string& adId);
    void InitSeverUrl(const std::string& url);

    // Sends one event; `eventValue` alternates names and values.
    void trackEvent(EventId eventId, const std::vector<std::string>& eventValue);

    // The last address requested, identifiers included (tests).
    const std::string& lastUrl() const { return lastUrl_; }

private:
    void FillUserInfo();
    std::string lastUrl_;
};

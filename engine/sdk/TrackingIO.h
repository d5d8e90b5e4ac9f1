// Stand-in for the ReYun TrackingIO attribution SDK, in its seven calls:
// the start with app key and channel id, registration and login of an
// account, a payment, a custom event, an ad shown and an ad clicked. The SDK
// answers nothing. Every call goes to the host journal ("sdk":
// "TrackingIO"); calls before the start are journalled as ignored, as the
// SDK drops them. Main thread.
#pragma once
#include <string>

namespace engine::sdk {

class TrackingIO {
public:
    static void initWithKeyAndChannelId(const std::string& appKey, const std::string& channelId);
    // The SDK's "register" (a reserved word here).
    static void register_(const std::string& account);
    static void login(const std::string& account);
    static void setryzf(const std::string& ryTID, const std::string& ryzfType, const std::string& hbType,
                        float hbAmount);
    static void setEvent(const std::string& eventName);
    static void setTrackAdShow(const std::string& adPlatform, const std::string& adId, bool playSuccess);
    static void setTrackAdClick(const std::string& adPlatform, const std::string& adId);

    static bool IsStarted();
};

}  // namespace engine::sdk

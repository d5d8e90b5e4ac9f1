// Stand-in for the TalkingData analytics SDK, in the calls the game makes:
// the SDK's log and uncaught-exception switches, a usage session started
// with the app key and channel id and stopped at the end, and events by
// name or with a label and a parameter map. The SDK sends the game nothing
// back. Every call goes to the host journal ("sdk": "TalkingData"); events
// outside a session are journalled as ignored, as the SDK drops them.
// Main thread.
#pragma once
#include <map>
#include <string>

namespace engine::sdk {

class TalkingData {
public:
    static void SetLogEnabled(bool enabled);
    static void SessionStarted(const std::string& appKey, const std::string& channelId);
    static void SetExceptionReportEnabled(bool enabled);
    static void TrackEvent(const std::string& eventName);
    static void TrackEventWithLabel(const std::string& eventName, const std::string& label,
                                    const std::map<std::string, std::string>& parameters);
    static void SessionStoped();

    static bool IsSessionStarted();
};

}  // namespace engine::sdk

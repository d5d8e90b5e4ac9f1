// Stand-in for the AppsFlyer attribution SDK, in the calls the game makes:
// the developer key and app id, the start with the name of the scene object
// its callbacks would address, and rich events (a name with a parameter
// map, which may be null). The desktop has no attribution to report, so no
// callback is sent to that object. Every call goes to the host journal
// ("sdk": "AppsFlyer"); events before the start are journalled as ignored.
// Main thread.
#pragma once
#include <map>
#include <string>

namespace engine::sdk {

class AppsFlyer {
public:
    static void setAppsFlyerKey(const std::string& key);
    static void setAppID(const std::string& appId);
    static void init(const std::string& devKey, const std::string& callbackObjectName);
    static void trackRichEvent(const std::string& eventName, const std::map<std::string, std::string>* eventValues);

    static bool IsStarted();
};

}  // namespace engine::sdk

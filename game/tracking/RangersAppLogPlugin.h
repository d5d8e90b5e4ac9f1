// The host plugin of the RangersAppLog analytics SDK, reached by class name
// ("cn.vesk.plugin.RangersAppLogPlugin": "Init", "setEnableLog",
// "setEnablePlay"). A host without it throws AndroidJavaException.
#pragma once
#include <string>

namespace VeskGames::Tracking {

class RangersAppLogPlugin {
public:
    static constexpr const char* kClass = "cn.vesk.plugin.RangersAppLogPlugin";

    static void Init(const std::string& appid, const std::string& channel);
    static void SetLogEnabled(bool enabled);
    static void SetEnablePlay(bool enabled);
};

}  // namespace VeskGames::Tracking

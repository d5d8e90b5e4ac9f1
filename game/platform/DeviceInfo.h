// The device record sent with the server login and to the trackers. Built
// once, on the first read of Instance(), and never refreshed: a value the
// host or an SDK learns later (the advertising id) does not reach it.
#pragma once
#include <string>

namespace vesk {

class DeviceInfo {
public:
    std::string Device = "android";
    std::string DeviceType;     // device model
    std::string DeviceVersion;  // operating system description
    std::string DeviceUDID;
    std::string DeviceIdfa;  // Android ID (DeviceUtils)
    std::string AppVersion;
    std::string DeviceIdfv;  // Android ID (GamePlugin)
    std::string gps_adid;    // advertising id as known at creation
    int language = 0;        // the overseas cash manager's language number

    // Reads every value from the engine and the host now. A failure of the
    // Android ID read (DeviceUtils) propagates.
    DeviceInfo();

    static DeviceInfo& Instance();
};

}  // namespace vesk

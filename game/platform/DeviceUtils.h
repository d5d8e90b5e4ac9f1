// Device identity operations, in the two namespaces the game calls them
// from; the two classes behave alike (only the vesk one asks for the
// advertising id). Neither catches host failures.
#pragma once
#include <string>

namespace vesk {

class DeviceUtils {
public:
    // The Android ID; a host failure propagates.
    static std::string getDeviceIdfa();
    // The engine's unique device identifier.
    static std::string getDeviceUDID();
    // Asks the attribution SDK for the Google advertising id and returns
    // what the answer holder has at return time: "" unless the SDK answered
    // within the call (it answers at a later frame).
    static std::string getGpsAdId();
};

}  // namespace vesk

namespace VeskGames::Utils {

class DeviceUtils {
public:
    static std::string getDeviceIdfa();
    static std::string getDeviceUDID();
};

}  // namespace VeskGames::Utils

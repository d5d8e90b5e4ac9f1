// What the login tells the server about the device beyond what the message
// layer knows itself: the device record's advertising id, vendor id and
// language number, IMEI and OAID from the host, and the distribution
// channel. Both cash managers install it when they are created.
#pragma once
#include <functional>
#include <string>

namespace vesk {
class CGLogin;
}

class LoginDeviceRecord {
public:
    // The distribution channel id of the app configuration ("" while unset).
    static inline std::function<std::string()> channelId;

    static void Install();
    static void Fill(vesk::CGLogin& login);
};

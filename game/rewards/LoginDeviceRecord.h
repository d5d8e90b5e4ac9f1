// What the login tells the server about the device beyond what the message
// layer knows itself: the device record's advertising id, vendor id and
// language number, IMEI and OAID from the host, and the distribution
// channel of the app configuration. Both cash managers install it when they are created.
#pragma once

namespace vesk {
class CGLogin;
}

class LoginDeviceRecord {
public:
    static void Install();
    static void Fill(vesk::CGLogin& login);
};

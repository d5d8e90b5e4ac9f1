// The login ("login/v2", regular and B mode): who the device is. The
// constructor fills every member; what only the host and the configuration
// know (advertising and vendor ids, IMEI, OAID, language number, channel)
// comes through `deviceRecord`, which the reward layer sets, since the
// message layer sits below the platform bridge.
#pragma once
#include <functional>
#include <string>

#include "game/net/CGBase.h"

namespace vesk {

class CGLogin : public CGBase {
    VESK_REQUEST(CGLogin, "vesk.CGLogin")

public:
    static constexpr const char* kPath = "login/v2";
    static constexpr const char* INSTALL_REFERRER_KEY = "INSTALL_REFERRER_KEY";

    CGLogin();

    std::string device = "android";
    std::string deviceidfa;
    std::string appversion;
    std::string deviceudid;
    std::string gamePackage;
    std::string realGamePackage;
    std::string channelId;
    std::string IMEI;
    std::string OAID;
    std::string Android_id;  // never filled
    int language = 0;
    std::string deviceidfv;
    std::string gps_adid;
    std::string InstallReferrer;

    // Fills deviceidfa, channelId, IMEI, OAID, language, deviceidfv and
    // gps_adid; unset, they stay empty.
    static inline std::function<void(CGLogin&)> deviceRecord;

    ENGINE_JSON_FIELDS_DERIVED(CGLogin, CGBase, device, deviceidfa, appversion, deviceudid, gamePackage,
                               realGamePackage, channelId, IMEI, OAID, Android_id, language, deviceidfv, gps_adid,
                               InstallReferrer)
};

}  // namespace vesk

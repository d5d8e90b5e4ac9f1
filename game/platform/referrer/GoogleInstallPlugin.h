// The install-referrer bridge: asks the host once per installation for the
// store's referrer text, keeps it, and judges from its campaign fields
// whether the install is organic. The host answers into the scene object
// named "GoogleInstallPlugin" (AndroidCallBack), on the main thread.
//
// The judgement is the current game configuration's organicEvalExpression,
// evaluated in the configuration's sandboxed condition evaluator.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/frame/SingletonComponent.h"

class GoogleInstallPlugin : public VeskGames::Singleton::SingletonComponent<GoogleInstallPlugin> {
public:
    static constexpr const char* INSTALL_REFERRER_KEY = "INSTALL_REFERRER_KEY";
    static constexpr const char* IS_ORGANIC_KEY = "IS_ORGANIC_KEY";
    static constexpr const char* INSTALL_REFERRER_TRACK_KEY = "INSTALL_REFERRER_KEYTrack";
    static constexpr const char* GoogleInstallCallObjName = "GoogleInstallPlugin";
    static constexpr const char* KEY_UTM_SOURCE = "utm_source";
    static constexpr const char* KEY_UTM_CONTENT = "utm_content";
    static constexpr const char* KEY_UTM_CAMPAIGN = "utm_campaign";
    static constexpr const char* KEY_UTM_MEDIUM = "utm_medium";
    static constexpr const char* KEY_ANID = "anid";
    static constexpr const char* kHostClass = "cn.vesk.plugin.GoogleInstallPlugin";

    int64_t initTime = 0;  // epoch milliseconds of Init()
    std::function<void(bool)> checkCallBackAction;  // the pending verdict request

    // At start-up: asks the host for the referrer unless one is stored.
    void Init();
    // The callback gets true for organic: now when the referrer is known,
    // else once the host answers. A later request replaces a pending one.
    void GetInstallStatus(std::function<void(bool)> isOrganicCallBack);
    // The host's answer: the referrer text.
    void AndroidCallBack(const std::string& state);

    static std::string InstallReferrer();
    static bool isOrganic();

    // The judgement of the stored referrer, stored under IS_ORGANIC_KEY.
    bool CheckState();
    // The value of parameter `name` in `referrer`: the first "&"-part that
    // contains the name anywhere, the text after its first "=" up to the
    // next one; "" when no part contains it or that part has no "=".
    static std::string ParamValue(const std::string& referrer, const char* name);

private:
    void CheckCallBack();
};

#include "game/net/messages/CGLogin.h"

#include <exception>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/host/SystemInfo.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/GameUtils.h"
#include "game/net/FakerPackName.h"

namespace vesk {

CGLogin::CGLogin() {
    path = kPath;
    appversion = engine::host::SystemInfo::appVersion;
    deviceudid = VeskGames::Utils::GameUtils::GetUDID();
    gamePackage = FakerPackName::Get();
    realGamePackage = engine::Application::identifier;
    InstallReferrer = engine::PlayerPrefs::GetString(INSTALL_REFERRER_KEY, "");
    if (!deviceRecord) return;
    // A host that fails must not cost the login: it goes with what it has.
    try {
        deviceRecord(*this);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("CGLogin: device record: ") + e.what());
    }
    Android_id.clear();
    device = "android";
}

}  // namespace vesk

/*
 * Reads device identifiers from the host and the engine, and starts the lookup of the advertising
 * id through Adjust.
 */
#include "game/platform/DeviceUtils.h"

#include <memory>

#include "engine/Log.h"
#include "engine/host/SystemInfo.h"
#include "engine/sdk/Adjust.h"
#include "game/platform/detail/AndroidId.h"

namespace vesk {

std::string DeviceUtils::getDeviceIdfa() { return VeskGames::Utils::detail::ReadAndroidId(); }

std::string DeviceUtils::getDeviceUDID() { return engine::host::SystemInfo::deviceUniqueIdentifier; }

std::string DeviceUtils::getGpsAdId() {
    // The holder outlives this call: the answer may come frames later.
    auto holder = std::make_shared<std::string>();
    // Capturing `holder` by value shares ownership of the string, so a callback that runs after
    // the return writes to live memory; its value then reaches the log but not the caller.
    engine::sdk::Adjust::getGoogleAdId([holder](const std::string& id) {
        engine::Log::Info("+++++++++收到adjust获取googleId回调 结果为" + id);
        *holder = id;
    });
    engine::Log::Info("++++++++++googleAdId=" + *holder);
    return *holder;
}

}  // namespace vesk

namespace VeskGames::Utils {

std::string DeviceUtils::getDeviceIdfa() { return detail::ReadAndroidId(); }

std::string DeviceUtils::getDeviceUDID() { return engine::host::SystemInfo::deviceUniqueIdentifier; }

}  // namespace VeskGames::Utils

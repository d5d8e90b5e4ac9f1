#include "game/platform/DeviceInfo.h"

#include "engine/host/SystemInfo.h"
#include "game/platform/DeviceUtils.h"
#include "game/platform/GamePlugin.h"

namespace vesk {

DeviceInfo::DeviceInfo()
    : DeviceType(engine::host::SystemInfo::deviceModel),
      DeviceVersion(engine::host::SystemInfo::operatingSystem),
      DeviceUDID(engine::host::SystemInfo::deviceUniqueIdentifier),
      DeviceIdfa(DeviceUtils::getDeviceIdfa()),
      AppVersion(engine::host::SystemInfo::appVersion),
      DeviceIdfv(VeskGames::Utils::GamePlugin::GetAndroidID()),
      gps_adid(DeviceUtils::getGpsAdId()),
      // The overseas cash manager does not exist yet; its number joins here.
      language(0) {}

DeviceInfo& DeviceInfo::Instance() {
    // Process-wide, created on first read (a plain static until the
    // singleton bases exist).
    static DeviceInfo* instance = new DeviceInfo();
    return *instance;
}

}  // namespace vesk

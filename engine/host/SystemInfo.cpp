/*
 * Defines the device facts with the values they hold until a host start.
 */
#include "engine/host/SystemInfo.h"

namespace engine::host {

std::string SystemInfo::deviceModel = "Desktop";
std::string SystemInfo::operatingSystem = "Android OS";
std::string SystemInfo::deviceUniqueIdentifier;
std::string SystemInfo::appVersion = "1.0.0";

}  // namespace engine::host

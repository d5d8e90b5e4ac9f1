/*
 * Each method makes one static call on the host class named by kClass and keeps no state; nothing
 * is caught here, so a host failure reaches the caller.
 */
#include "game/tracking/RangersAppLogPlugin.h"

#include "engine/host/AndroidJavaObject.h"

namespace VeskGames::Tracking {

using engine::host::AndroidJavaClass;

void RangersAppLogPlugin::Init(const std::string& appid, const std::string& channel) {
    AndroidJavaClass(kClass).CallStatic("Init", appid, channel);
}

void RangersAppLogPlugin::SetLogEnabled(bool enabled) { AndroidJavaClass(kClass).CallStatic("setEnableLog", enabled); }

void RangersAppLogPlugin::SetEnablePlay(bool enabled) {
    AndroidJavaClass(kClass).CallStatic("setEnablePlay", enabled);
}

}  // namespace VeskGames::Tracking

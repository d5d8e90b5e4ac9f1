/*
 * Chains three host calls: the player class's static currentActivity gives the activity, the
 * activity gives its content resolver, and Settings.Secure looks up "android_id" through that
 * resolver.
 */
#include "game/platform/detail/AndroidId.h"

#include "engine/host/AndroidJavaObject.h"

namespace VeskGames::Utils::detail {

std::string ReadAndroidId() {
    using engine::host::AndroidJavaClass;
    using engine::host::AndroidJavaObject;
    AndroidJavaObject activity = AndroidJavaClass(engine::host::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
    AndroidJavaObject resolver = activity.Call<AndroidJavaObject>("getContentResolver");
    return AndroidJavaClass("android.provider.Settings$Secure").CallStatic<std::string>("getString", resolver, "android_id");
}

}  // namespace VeskGames::Utils::detail

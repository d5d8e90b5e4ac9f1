// The host's ad events. On a phone the host's own ad SDK reports each
// impression and click to the game as a JSON text sent to the tracking
// manager's scene object ("NativeTrackEvent"); on the desktop the host's ad
// SDK is the MAX stand-in, whose impressions (revenue paid) and clicks are
// reported the same way: "Uparpu_RewardedVideo_Show", "Uparpu_Interstitial_Click",
// "Uparpu_Banner_Show", "Uparpu_Native_Show" (the MREC), ... with the
// impression's description as a JSON text under "atadInfoParameters" ->
// "callbackInfo" (network, format, revenue in "USD", ...).
#pragma once
#include <string>

#include "engine/sdk/MaxSdkCallbacks.h"

namespace engine::host::desktop::detail {

// The scene object the host addresses.
inline constexpr const char* kTrackingObject = "DataTrackingManager";

// Subscribes to the stand-in's events (again after an engine reset cleared them).
void InstallHostAdEvents(const std::string& countryCode);
void StopHostAdEvents();

// The message for one event: `format` "RewardedVideo", "Interstitial",
// "Banner" or "Native", `action` "Show" or "Click".
std::string HostAdEventJson(const char* format, const char* action, const std::string& adUnitId,
                            const sdk::MaxAdInfo& info, const std::string& countryCode);

}  // namespace engine::host::desktop::detail

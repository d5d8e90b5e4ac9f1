// Small things the trackers share: the host's current activity, the
// network reachability name, URL encoding, amounts as text in the "C"
// locale, and the remote configuration (null until it has arrived).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/host/AndroidJavaObject.h"
#include "game/config/IGameConfig.h"

namespace VeskGames::Tracking::detail {

// The engine's Android player's "currentActivity"; throws as the bridge does.
engine::host::AndroidJavaObject CurrentActivity();

// "NotReachable" offline, else "ReachableViaLocalAreaNetwork" (the desktop
// has no carrier network).
std::string InternetReachability();

// Percent-encodes every byte but the unreserved ones (A-Z a-z 0-9 - _ . ~).
std::string UrlEncode(std::string_view value);

// The shortest text that reads back as the same value, with a "." whatever
// the process locale.
std::string FormatAmount(double value);
std::string FormatAmount(float value);
// The whole of `text` as a finite number in that form; false otherwise.
bool ParseAmount(std::string_view text, double& value);

const VeskGames::Config::IGameConfig* RemoteConfig();

// The local time of `epochMs` (milliseconds since the Unix epoch) as the
// platform writes a date-time by default, "MM/dd/yyyy HH:mm:ss", or as
// "yyyy/MM/dd HH:mm:ss" with `yearFirst`.
std::string DateTimeText(int64_t epochMs, bool yearFirst = false);

}  // namespace VeskGames::Tracking::detail

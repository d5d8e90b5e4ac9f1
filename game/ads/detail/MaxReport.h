// What the MAX callbacks report alike: an event tracked with the position
// of the ad it belongs to, and an SDK error's code as text.
#pragma once

#include <string>

#include "engine/Text.h"
#include "engine/sdk/MaxSdkCallbacks.h"
#include "game/tracking/DataTrackingManager.h"

namespace VeskGames::ad::detail {

inline void TrackAt(const char* name, const std::string& position) {
    const Tracking::TrackParameters parameters{{"position", position}};
    Tracking::DataTrackingManager::Instance()->trackEvent(name, &parameters, nullptr);
}

inline std::string CodeText(const engine::sdk::MaxErrorInfo& e) { return engine::ToString(int(e.code)); }

}  // namespace VeskGames::ad::detail

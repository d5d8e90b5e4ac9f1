#include "game/ads/AdManager.h"

#include "engine/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT_AS("VeskGames.ad.AdManager", VeskGames::ad::AdManager);

namespace VeskGames::ad {

void AdManager::hideNative() { nativeShowing_ = false; }

}  // namespace VeskGames::ad

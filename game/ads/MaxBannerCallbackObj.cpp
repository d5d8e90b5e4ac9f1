/*
 * Lets plain objects run an action after a delay, by carrying the wait as a coroutine on a scene
 * component.
 */
#include "game/ads/MaxBannerCallbackObj.h"

#include "engine/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT_AS("VeskGames.ad.MaxBannerCallbackObj", VeskGames::ad::MaxBannerCallbackObj);

namespace VeskGames::ad {

engine::Ref<MaxBannerCallbackObj> MaxBannerCallbackObj::Instance;

void MaxBannerCallbackObj::Awake() { Instance = this; }

void MaxBannerCallbackObj::RunLater(float seconds, std::function<void()> action) {
    StartCoroutine(Later(seconds, std::move(action)));
}

// Both parameters are taken by value, so they live in the coroutine's frame after RunLater has
// returned.
engine::Routine MaxBannerCallbackObj::Later(float seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds{seconds};
    action();
}

}  // namespace VeskGames::ad

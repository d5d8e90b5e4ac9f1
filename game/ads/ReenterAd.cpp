/*
 * Connects the app's return to the foreground with the splash ads by handing a Java proxy to the
 * host's application class at start.
 */
#include "game/ads/ReenterAd.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/host/AndroidJavaObject.h"
#include "game/frame/KivoMainThreadDispatcher.h"

ENGINE_REGISTER_COMPONENT_AS("VeskGames.ad.ReenterAd", VeskGames::ad::ReenterAd);

namespace VeskGames::ad {

void ReenterAd::Start() {
    DontDestroyOnLoad();
    // Touched before the registration, so the dispatcher is there when the host's first call
    // queues work on it.
    Thread::KivoMainThreadDispatcher::Instance();
    if (!StateListener) StateListener = std::make_shared<SplashApplicationStateListener>();
    // A host that refuses the call costs only the re-entry splash, not the start.
    try {
        engine::host::AndroidJavaClass(kApplicationClass)
            .CallStatic("setStateListener", std::static_pointer_cast<engine::host::AndroidJavaProxy>(StateListener));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ReenterAd: the host takes no state listener: ") + e.what());
    }
}

}  // namespace VeskGames::ad

/*
 * Passes the host's foreground call on to the ad manager: the constructor binds the Java method,
 * and the call queues the splash request.
 */
#include "game/ads/SplashApplicationStateListener.h"

#include "engine/Log.h"
#include "game/ads/AdManager.h"
#include "game/frame/KivoMainThreadDispatcher.h"

namespace VeskGames::ad {

SplashApplicationStateListener::SplashApplicationStateListener() : AndroidJavaProxy(kInterface) {
    Bind("onForeground", [this] { onForeground(); });
}

void SplashApplicationStateListener::onForeground() {
    engine::Log::Info("SplashApplicationStateListener onForeground");
    // Captures nothing, so the queued work does not depend on this listener.
    Thread::KivoMainThreadDispatcher::Enqueue(std::function<void()>([] { AdManager::Instance()->showSplash(); }));
}

}  // namespace VeskGames::ad

// Splash ads on re-entry: registers the state listener with the host's
// application class ("cn.vesk.game.android.MyApplication", static
// "setStateListener") when it starts. Kept across scene loads.
#pragma once

#include <memory>

#include "game/ads/SplashApplicationStateListener.h"
#include "game/frame/SingletonComponent.h"

namespace VeskGames::ad {

class ReenterAd : public VeskGames::Singleton::SingletonComponent<ReenterAd> {
public:
    static constexpr const char* kApplicationClass = "cn.vesk.game.android.MyApplication";

    std::shared_ptr<SplashApplicationStateListener> StateListener;

    void Start() override;
};

}  // namespace VeskGames::ad

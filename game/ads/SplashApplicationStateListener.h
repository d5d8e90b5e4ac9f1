// The host's application-state listener ("cn.vesk.game.android.
// ApplicationStateListener"): when the app comes back to the foreground a
// splash ad is asked for on the main thread (the ad manager keeps them
// ReenterAdTime minutes apart).
#pragma once

#include "engine/host/AndroidJavaProxy.h"

namespace VeskGames::ad {

class SplashApplicationStateListener : public engine::host::AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "cn.vesk.game.android.ApplicationStateListener";

    SplashApplicationStateListener();
    void onForeground();
};

}  // namespace VeskGames::ad

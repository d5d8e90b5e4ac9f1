// The ad layer's manager, in its first form: the native-ad switch the puzzle
// asks to hide. The ad networks, placements and show calls come with the ad
// subsystem.
#pragma once

#include "game/frame/SingletonComponent.h"

namespace VeskGames::ad {

class AdManager : public VeskGames::Singleton::SingletonComponent<AdManager> {
public:
    bool isNativeShowing() const { return nativeShowing_; }
    void hideNative();

private:
    bool nativeShowing_ = false;
};

}  // namespace VeskGames::ad

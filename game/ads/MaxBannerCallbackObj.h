// The scene object that runs the banner's delayed retries (a component
// carries routines; the banner callback is a plain object). Instance is the
// last one made.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace VeskGames::ad {

class MaxBannerCallbackObj : public engine::Component {
public:
    static engine::Ref<MaxBannerCallbackObj> Instance;

    void Awake() override;
    // `action` after `seconds` of game time (a frame at least).
    void RunLater(float seconds, std::function<void()> action);

private:
    static engine::Routine Later(float seconds, std::function<void()> action);
};

}  // namespace VeskGames::ad

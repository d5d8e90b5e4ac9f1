/*
 * Keeps the busy flag and its start time in step, so a stuck load can be recognised.
 */
#include "game/ads/detail/MaxBusyState.h"

#include "game/frame/GameUtils.h"

namespace VeskGames::ad::detail {

void MaxBusyState::isBusy(bool busy) {
    if (busy) {
        // Repeated requests must not push the time-out back.
        if (!_isBusy) startBusyTime = Utils::GameUtils::CurrentTimeMillis();
    } else {
        startBusyTime = 0;
    }
    _isBusy = busy;
}

bool MaxBusyState::isBusyTimeOut(int timeoutInSeconds) const {
    return startBusyTime != 0 && _isBusy &&
           Utils::GameUtils::CurrentTimeMillis() - startBusyTime >= int64_t(timeoutInSeconds) * 1000;
}

}  // namespace VeskGames::ad::detail

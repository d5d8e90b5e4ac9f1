// The load-in-progress state of one kind of full-screen ad: set at the
// load request, cleared by its failure, the dismiss or the reward; a load
// that never answers is released by the busy time-out. Main thread.
#pragma once

#include <cstdint>

namespace VeskGames::ad::detail {

class MaxBusyState {
public:
    bool _isBusy = false;
    int64_t startBusyTime = 0;  // epoch milliseconds; 0: not set

    bool isBusy() const { return _isBusy; }
    // Becoming busy records the time (kept while already busy); idle resets it.
    void isBusy(bool busy);
    bool isBusyTimeOut(int timeoutInSeconds) const;
};

}  // namespace VeskGames::ad::detail

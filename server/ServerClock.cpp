#include "server/ServerClock.h"

#include <chrono>

namespace morvelith::server {

int64_t ServerClock::NowMs() const {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + offsetMs_.load();
}

}  // namespace morvelith::server

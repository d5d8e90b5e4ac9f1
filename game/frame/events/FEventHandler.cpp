/*
 * Numbers lone callables uniquely across threads, from 1, since 0 means no token.
 */
#include "game/frame/events/FEventHandler.h"

#include <atomic>

namespace vesk::uiframework::detail {

uint64_t NextHandlerToken() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace vesk::uiframework::detail

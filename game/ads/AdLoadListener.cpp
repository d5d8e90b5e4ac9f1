/*
 * Passes the outcome of a load to whichever callbacks are set, and joins two error callbacks into
 * one; unset callbacks are skipped.
 */
#include "game/ads/AdLoadListener.h"

#include "engine/Log.h"

namespace VeskGames::ad {

void AdLoadListener::onSuccess(const std::string& codeID) {
    if (onSuccessListener) onSuccessListener(codeID);
}

void AdLoadListener::onError(const std::string& codeID, const std::string& message) {
    engine::Log::Info("AdLoadListener onError onError codeID:" + codeID + ", message:" + message);
    if (onErrorListener) onErrorListener(codeID, message);
}

// With one side empty the other is returned unwrapped, and with both empty the result is empty
// too, so callers can still test it.
TTListenerParams2 Chain(TTListenerParams2 chain, TTListenerParams2 next) {
    if (!chain) return next;
    if (!next) return chain;
    return [chain = std::move(chain), next = std::move(next)](const std::string& id, const std::string& message) {
        // If chain throws, next is not called.
        chain(id, message);
        next(id, message);
    };
}

}  // namespace VeskGames::ad

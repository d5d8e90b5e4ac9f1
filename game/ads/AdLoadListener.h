// What a load request's caller hears: success, or an error with the SDK's
// code as text. onError logs, then calls the callback if one is set.
#pragma once

#include <string>

#include "game/ads/AdShowListener.h"

namespace VeskGames::ad {

class AdLoadListener {
public:
    TTListenerParams1 onSuccessListener;
    TTListenerParams2 onErrorListener;

    void onSuccess(const std::string& codeID);
    void onError(const std::string& codeID, const std::string& message);
};

// `chain` then `next`, as one callback (either may be empty).
TTListenerParams2 Chain(TTListenerParams2 chain, TTListenerParams2 next);

}  // namespace VeskGames::ad

// What a caller hears about an ad it asked to show. A close means the
// rewarded video earned its reward (or the interstitial finished); a dismiss
// only that the ad view left the screen. Each operation logs, then calls its
// callback if one is set.
#pragma once

#include <functional>
#include <string>

#include "game/ads/AdInfo.h"

namespace VeskGames::ad {

using TTListenerParams1 = std::function<void(const std::string& codeID)>;
using TTListenerParams2 = std::function<void(const std::string& codeID, const std::string& message)>;
using TTListenerParams3 = std::function<void(const std::string& codeID, AdInfo* _ad)>;

class AdShowListener {
public:
    TTListenerParams1 onAdClickedListener;
    TTListenerParams1 onAdShowListener;
    TTListenerParams1 onDissmissListener;
    TTListenerParams2 onErrorListener;
    TTListenerParams1 onCompleteListener;
    TTListenerParams3 onCloseListener;

    void onAdClicked(const std::string& codeID);
    void onAdShow(const std::string& codeID);
    void onDissmiss(const std::string& codeID);
    void onError(const std::string& codeID, const std::string& message);
    void onComplete(const std::string& codeID);
    void onClose(const std::string& codeID, AdInfo* _adInfo);
};

}  // namespace VeskGames::ad

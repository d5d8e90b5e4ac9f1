// What a leaf's own configuration allows, as the combinators test it.
#pragma once

#include "game/ads/IAdAdapter.h"

namespace VeskGames::ad::detail {

inline bool Allows(IAdAdapter& leaf, bool Config::AdConfig::*flag) {
    const Config::AdConfig* c = leaf.getConfig();
    return c && c->*flag;
}

inline bool HasImageInterstitial(IAdAdapter& leaf) {
    const Config::AdConfig* c = leaf.getConfig();
    return c && !c->imageInterstitialID.empty();
}

inline std::string AdIdOf(const Config::AdConfig& c) { return c.adID.value_or(""); }

// Nothing was shown: the caller hears it (and may ask again later).
inline void NothingShown(const std::shared_ptr<AdShowListener>& listener) {
    if (listener) listener->onError("", kNoAdReady);
}

}  // namespace VeskGames::ad::detail

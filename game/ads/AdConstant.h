// How the app configuration's load type picks the combinator, and the
// random source of the weighted network choices. The source is the ad
// layer's own, so a seeded run draws the same boards whatever the ads do;
// it starts from the device's entropy (each install splits its networks by
// weight) unless seeded (`--seed`, tests).
#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "game/ads/IAdapterFactory.h"

namespace VeskGames::ad {

class AdConstant {
public:
    enum class AdLoadType : int { NONE = 0, Percent = 1, Composite = 2, PercentEach = 3 };

    // Percent: a PercentAdAdapter; PercentEach: a PercentEachAdAdapter;
    // anything else a CompositeAdAdapter.
    static std::shared_ptr<IAdapterFactory> GetAdapterFactory(int loadType);

    static std::mt19937_64& RandomSource();
    static void SeedRandom(uint64_t seed);
};

}  // namespace VeskGames::ad

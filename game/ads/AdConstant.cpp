/*
 * Turns a configured load type into a new combinator and owns the one random generator that the ad
 * layer shares.
 */
#include "game/ads/AdConstant.h"

#include "game/ads/CompositeAdAdapter.h"
#include "game/ads/PercentAdAdapter.h"
#include "game/ads/PercentEachAdAdapter.h"

namespace VeskGames::ad {

std::shared_ptr<IAdapterFactory> AdConstant::GetAdapterFactory(int loadType) {
    // Any int may be cast here; NONE, Composite and unlisted numbers such as 9 all reach the
    // default.
    switch (AdLoadType(loadType)) {
        case AdLoadType::Percent: return std::make_shared<PercentAdAdapter>();
        case AdLoadType::PercentEach: return std::make_shared<PercentEachAdAdapter>();
        default: return std::make_shared<CompositeAdAdapter>();
    }
}

std::mt19937_64& AdConstant::RandomSource() {
    static std::mt19937_64 source{std::random_device{}()};
    return source;
}

// Reseeding affects later draws only, so seed before the first choice for a repeatable run.
void AdConstant::SeedRandom(uint64_t seed) { RandomSource().seed(seed); }

}  // namespace VeskGames::ad

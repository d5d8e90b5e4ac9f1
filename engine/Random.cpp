/*
 * Draws integers and floats from one shared generator, so each draw shifts what later calls
 * return. It starts from a fixed seed until InitState replaces it.
 */
#include "engine/Random.h"

namespace engine {
namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(0x5eedULL);
    return gen;
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because max - min can overflow int.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int(int64_t(minInclusive) + int64_t(Gen()() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Keeps 53 random bits and divides by 2^53 - 1, so u can reach exactly 1.
    double u = double(Gen()() >> 11) * (1.0 / 9007199254740991.0);
    return float(minInclusive + (maxInclusive - minInclusive) * u);
}

float Random::value() { return Range(0.0f, 1.0f); }

std::mt19937_64& Random::Engine() { return Gen(); }

}  // namespace engine

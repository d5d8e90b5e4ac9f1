// The one seeded random source of the process: integer and float ranges and
// a value in [0, 1], as the game code draws them.
// Tests seed it; `--seed N` seeds it in the app.
#pragma once
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // [min, max) for integers; returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max] for floats.
    static float Range(float minInclusive, float maxInclusive);
    // [0, 1]
    static float value();
    static std::mt19937_64& Engine();
};

}  // namespace engine

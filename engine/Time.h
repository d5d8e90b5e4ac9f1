// Frame time and the wall clock. Both are injectable: the engine loop
// advances Time; tests replace the wall clock with a fake.
#pragma once
#include <cstdint>
#include <functional>

namespace engine {

class Time {
public:
    static float time;                 // scaled game time at frame start
    static float deltaTime;            // scaled; fixedDeltaTime inside FixedUpdate
    static float unscaledTime;
    static float unscaledDeltaTime;
    static float fixedDeltaTime;       // 0.02 s
    static float fixedTime;            // scaled time of the current fixed step
    static float timeScale;
    static int frameCount;
    static float realtimeSinceStartup; // unscaled, advanced by the loop
    static bool inFixedTimeStep;

    static void Reset();
};

// Wall clock in milliseconds since the Unix epoch (device clock).
class WallClock {
public:
    using Source = std::function<int64_t()>;
    static int64_t NowMilliseconds();
    // Replace the source (tests); an empty function restores the system clock.
    static void SetSource(Source source);
};

}  // namespace engine

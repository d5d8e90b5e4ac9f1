/*
 * Holds the storage for the shared frame-time values and answers wall-clock queries from a
 * replaceable source. Reset restores the frame values only; an installed clock source stays in
 * place.
 */
#include "engine/Time.h"

#include <chrono>

namespace engine {

float Time::time = 0;
float Time::deltaTime = 0;
float Time::unscaledTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::fixedDeltaTime = 0.02f;
float Time::fixedTime = 0;
float Time::timeScale = 1;
int Time::frameCount = 0;
float Time::realtimeSinceStartup = 0;
bool Time::inFixedTimeStep = false;

void Time::Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = fixedTime = realtimeSinceStartup = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    frameCount = 0;
    inFixedTimeStep = false;
}

namespace {
WallClock::Source& ClockSource() {
    // Built on first use, so the clock also works when called from another file's static
    // initialiser.
    static WallClock::Source source;
    return source;
}
}  // namespace

int64_t WallClock::NowMilliseconds() {
    auto& s = ClockSource();
    if (s) return s();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::SetSource(Source source) { ClockSource() = std::move(source); }

}  // namespace engine

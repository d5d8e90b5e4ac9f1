// Device vibration. The desktop has no motor: every call is counted and
// handed to the listeners (the host stand-in records it; the window shakes
// the picture briefly).
#pragma once
#include <functional>

namespace engine {

class Handheld {
public:
    static void Vibrate();
    static int vibrationCount();
    // Unscaled game time of the last vibration (negative: never).
    static float lastVibrationTime();

    static int AddListener(std::function<void()> listener);
    static void RemoveListener(int id);
    static void Reset();
};

}  // namespace engine

/*
 * Keeps one process-wide record of vibrations and passes each one on to the listeners. Vibrate
 * updates the count and time before it calls anyone, so a listener that asks sees the new values.
 * Reset clears both but keeps the listeners and their ids.
 */
#include "engine/audio/Handheld.h"

#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

namespace {
struct State {
    int count = 0;
    float last = -1e9f;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> listeners;
};
State& S() {
    static State* s = new State();
    return *s;
}
}  // namespace

void Handheld::Vibrate() {
    auto& s = S();
    ++s.count;
    s.last = Time::unscaledTime;
    // Runs over a copy, so a listener may add or remove listeners meanwhile; one removed during
    // the round is still called in it.
    auto run = s.listeners;
    for (auto& [id, fn] : run)
        if (fn) fn();
}

int Handheld::vibrationCount() { return S().count; }
float Handheld::lastVibrationTime() { return S().last; }

int Handheld::AddListener(std::function<void()> listener) {
    auto& s = S();
    s.listeners.emplace_back(s.nextId, std::move(listener));
    return s.nextId++;
}

void Handheld::RemoveListener(int id) {
    std::erase_if(S().listeners, [id](auto& e) { return e.first == id; });
}

void Handheld::Reset() {
    S().count = 0;
    S().last = -1e9f;
}

namespace {
const bool resetHook = Engine::AddResetHook(&Handheld::Reset);
}  // namespace

}  // namespace engine

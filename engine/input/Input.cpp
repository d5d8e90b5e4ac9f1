/*
 * Keeps one shared record of held keys and buttons, this frame's changes, the pointer, the wheel
 * and typed text. Each feed updates the record before passing the event to EventSystem, so a UI
 * handler that polls the getters already sees the new state. Held keys outlast the frame; the
 * per-frame part is wiped by EndFrame in the EndOfFrame phase, so code that polls it has to run
 * earlier.
 */
#include "engine/input/Input.h"

#include <set>

#include "engine/Engine.h"
#include "engine/input/EventSystem.h"

namespace engine::input {

namespace {
struct State {
    std::set<int> held, down, up;
    bool mouseHeld[3] = {}, mouseDown[3] = {}, mouseUp[3] = {};
    Vector2 mouse;
    Vector2 scroll;
    std::string typed;
    Input::KeyInterceptor interceptor;
};
// Created on first use and never deleted, so it is usable during static initialization and still
// there at exit.
State& S() {
    static State* s = new State();
    return *s;
}
int MouseIndex(PointerButton b) { return int(b) >= 0 && int(b) < 3 ? int(b) : 0; }
}  // namespace

bool Input::GetKey(KeyCode key) { return S().held.count(int(key)) > 0; }
bool Input::GetKeyDown(KeyCode key) { return S().down.count(int(key)) > 0; }
bool Input::GetKeyUp(KeyCode key) { return S().up.count(int(key)) > 0; }
bool Input::anyKeyDown() {
    auto& s = S();
    return !s.down.empty() || s.mouseDown[0] || s.mouseDown[1] || s.mouseDown[2];
}
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[b]; }
Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }
const std::string& Input::inputString() { return S().typed; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

void Input::FeedKey(KeyCode key, bool down) {
    auto& s = S();
    int k = int(key);
    if (s.interceptor) {
        // Copied: the interceptor may replace itself.
        if (down) Input::KeyInterceptor(s.interceptor)(key);
        return;
    }
    if (down) {
        // A repeated press of a held key sets no new down flag but still goes to EventSystem
        // below.
        if (!s.held.count(k)) s.down.insert(k);
        s.held.insert(k);
        EventSystem::ProcessKeyDown(key);
    } else {
        // Without a recorded press there is no up flag, for example when the interceptor took the
        // press.
        if (s.held.erase(k)) s.up.insert(k);
    }
}

void Input::FeedText(const std::string& utf8) {
    if (S().interceptor) return;
    S().typed += utf8;
    EventSystem::ProcessText(utf8);
}

void Input::FeedPointerDown(Vector2 screen, PointerButton button) {
    auto& s = S();
    int i = MouseIndex(button);
    s.mouse = screen;
    if (!s.mouseHeld[i]) s.mouseDown[i] = true;
    s.mouseHeld[i] = true;
    EventSystem::ProcessPointerDown(screen, button);
}

void Input::FeedPointerUp(Vector2 screen, PointerButton button) {
    auto& s = S();
    int i = MouseIndex(button);
    s.mouse = screen;
    if (s.mouseHeld[i]) s.mouseUp[i] = true;
    s.mouseHeld[i] = false;
    EventSystem::ProcessPointerUp(screen, button);
}

void Input::FeedPointerMove(Vector2 screen) {
    S().mouse = screen;
    EventSystem::ProcessPointerMove(screen);
}

void Input::FeedScroll(Vector2 screen, Vector2 notches) {
    auto& s = S();
    s.mouse = screen;
    // Turns of 1 and 2 notches in one frame read as 3 here, while EventSystem gets each
    // separately.
    s.scroll += notches;
    EventSystem::ProcessScroll(screen, notches);
}

void Input::EndFrame() {
    auto& s = S();
    s.scroll = {};
    s.down.clear();
    s.up.clear();
    for (int i = 0; i < 3; ++i) s.mouseDown[i] = s.mouseUp[i] = false;
    s.typed.clear();
}

void Input::SetKeyInterceptor(KeyInterceptor interceptor) {
    auto& s = S();
    // Tested before the assignment, which would hide whether one was already set. Replacing one
    // needs no clearing, since FeedKey records no held keys meanwhile.
    if (interceptor && !s.interceptor) s.held.clear();
    s.interceptor = std::move(interceptor);
}

void Input::Reset() {
    S() = State{};
    EventSystem::Reset();
}

namespace {
// Initialised for its side effect, the registration during static initialization.
const bool registered = Engine::AddSystem(SystemPhase::EndOfFrame, &Input::EndFrame);
const bool resetHook = Engine::AddResetHook(&Input::Reset);
}

}  // namespace engine::input

// Test helper that uses the UI the way a player does: it finds a node by
// path (GameObject::Find, e.g. "Canvas/Panel/Play"), presses and releases
// the pointer at the centre of its rect through the real event system, so
// anything drawn on top of it gets the click instead, and types into input
// fields through the keyboard path.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/input/KeyCode.h"

namespace engine::input {

class TestInput {
public:
    // True when the topmost raycast target at the node's centre is the
    // node or one of its children (the click reached it); false, with a
    // warning naming what was hit instead, when it is covered, missing,
    // inactive or takes no clicks. The click is sent either way.
    static bool Click(const std::string& path);
    static bool Click(GameObject* go);
    // Press or release only (tiles react to each).
    static bool PointerDown(const std::string& path);
    static bool PointerUp(const std::string& path);
    static void ClickAt(Vector2 screen);
    // The mouse wheel turned `notches` over `screen` (y < 0: toward the user).
    static void Scroll(Vector2 screen, float notches);

    // Clicks the input field at `path` to focus it, types `text` and, with
    // `submit`, presses Return. False when the field did not take focus.
    static bool Type(const std::string& path, const std::string& text, bool submit = true);
    // Key down now and up after the next frame (GetKeyDown is true in it).
    static void PressKey(KeyCode key);

    // Screen pixels (origin bottom left) of the centre of the node's rect.
    static Vector2 ScreenCenterOf(const GameObject* go);
    // What a click at the node's centre would hit (null: nothing).
    static GameObject* HitAt(const GameObject* go);
};

}  // namespace engine::input

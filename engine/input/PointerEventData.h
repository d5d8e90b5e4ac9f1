// What a pointer handler is told: where the pointer is (screen pixels,
// origin at the bottom left as the game expects), where it went down, and
// which objects it pressed and is over.
#pragma once
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine::input {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    // The wheel's turn of a scroll event, in notches: y > 0 away from the
    // user (up), y < 0 toward the user (down).
    Vector2 scrollDelta;
    PointerButton button = PointerButton::Left;
    Ref<GameObject> pointerCurrentRaycast;  // topmost raycast target under the pointer
    Ref<GameObject> pointerPressRaycast;    // the one it was over when it went down
    Ref<GameObject> pointerPress;           // object that took the press
    bool eligibleForClick = false;
    bool dragging = false;
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine::input

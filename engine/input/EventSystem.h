// Delivers pointer and keyboard events to the UI. The object under the
// pointer is the topmost raycast target (GraphicRaycaster::RaycastAll);
// each event goes to the first object from there up through its parents
// that handles it. A click is a press and a release on the same handler.
// One pointer (mouse or the first touch). Selection is the keyboard focus:
// typed text and editing keys go to the selected object.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerEventData.h"

namespace engine::input {

class EventSystem {
public:
    // Pointer movement (screen pixels) before a press turns into a drag.
    static float pixelDragThreshold;

    static GameObject* currentSelectedGameObject();
    // Sends OnDeselect to the old selection and OnSelect to the new one.
    static void SetSelectedGameObject(GameObject* go);
    // The pointer is over a raycast target (as of the last pointer event).
    static bool IsPointerOverGameObject();
    // The topmost raycast target at `screen`, or null.
    static GameObject* RaycastTop(Vector2 screen);

    // Fed by Input.
    static void ProcessPointerDown(Vector2 screen, PointerButton button);
    static void ProcessPointerUp(Vector2 screen, PointerButton button);
    static void ProcessPointerMove(Vector2 screen);
    static void ProcessScroll(Vector2 screen, Vector2 notches);
    static void ProcessText(const std::string& utf8);
    static void ProcessKeyDown(KeyCode key);

    static void Reset();
};

}  // namespace engine::input

// The input receiver of a canvas: graphics take pointer events through the
// raycaster of the nearest canvas above them that has one. Disabling it
// makes the canvas's graphics transparent to the pointer.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingLayer = 0;
    int sortingOrder = 0;
    int depth = 0;  // draw index: higher is on top
    Vector2 screenPosition;
};

class GraphicRaycaster : public Component {
public:
    // Every raycast target under `screen` (pixels, origin bottom left),
    // topmost first: sorting layer, then order in layer, then hierarchy.
    static std::vector<RaycastResult> RaycastAll(Vector2 screen);
};

}  // namespace engine::ui

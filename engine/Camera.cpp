/*
 * Picks the main camera in one pass: an enabled one tagged MainCamera wins at once, else the first
 * enabled one found.
 */
#include "engine/Camera.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace engine {

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

ENGINE_REGISTER_COMPONENT(Camera, orthographicSize, backgroundColor, depth);

}  // namespace engine

/*
 * Finds the windows' canvas on its own node and, on waking, gives it the main camera.
 */
#include "game/frame/uiframework/UIRoot.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace vesk::uiframework {

ENGINE_REGISTER_COMPONENT_AS("vesk.uiframework.UIRoot", UIRoot, canvas);

engine::ui::Canvas* UIRoot::GetCanvas() {
    if (!canvas) canvas = gameObject()->GetComponent<engine::ui::Canvas>();
    return canvas.get();
}

void UIRoot::Awake() {
    engine::ui::Canvas* c = GetCanvas();
    // A camera the canvas already has is kept.
    if (c && !c->worldCamera) c->worldCamera = engine::Camera::main();
}

}  // namespace vesk::uiframework

/*
 * Finds the canvas a graphic belongs to and tests points against its rect.
 */
#include "engine/ui/Graphic.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// Starts at this object's own transform, so a canvas beside the graphic wins; disabled or dying
// canvases are passed over for one further up.
Canvas* Graphic::canvas() const {
    for (const Transform* t = gameObject()->transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->enabled() && !cv->destroying()) return cv;
    return nullptr;
}

bool Graphic::RaycastLocal(Vector2 p) const {
    const Transform* t = gameObject()->transform();
    Vector2 min = t->rectMin(), size = t->rectSize();
    // Edges count as inside.
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
}

ENGINE_REGISTER_COMPONENT(Graphic, color, raycastTarget);

}  // namespace engine::ui

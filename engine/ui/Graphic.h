// Base of everything a canvas draws (Image, Text): colour with alpha and
// whether it takes pointer events. On top of `color`, the canvas renderer
// applies a tint and an alpha that widgets own: selectables put their
// colour transition there, toggles fade their check mark, so the colour the
// designer chose is never overwritten.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {

class Canvas;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    Color rendererTint = Color::white();
    float rendererAlpha = 1;

    // Nearest active and enabled canvas at or above this object.
    Canvas* canvas() const;
    // Colour as drawn, before canvas group alpha.
    Color drawColor() const {
        Color c = color * rendererTint;
        c.a *= rendererAlpha;
        return c;
    }
    // True when `local` (the transform's local space) is inside the rect.
    virtual bool RaycastLocal(Vector2 local) const;
    virtual void SetNativeSize() {}
};

}  // namespace engine::ui

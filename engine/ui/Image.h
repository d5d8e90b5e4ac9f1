// A UI picture: a sprite tinted by `color` (a plain rectangle without a
// sprite). Types: Simple (stretched to the rect, or fitted with
// preserveAspect), Sliced (nine-slice by the sprite's border), Tiled (drawn
// as Sliced) and Filled (a bar or dial cut by fillAmount).
#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    // Horizontal origin 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpritePtr sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1;

    // Rect size := the sprite's size in pixels.
    void SetNativeSize() override;

    float LayoutPreferredWidth() const override;
    float LayoutPreferredHeight() const override;
    float preferredWidth() const { return LayoutPreferredWidth(); }
    float preferredHeight() const { return LayoutPreferredHeight(); }
};

}  // namespace engine::ui

/*
 * Derives an image's preferred layout size from its sprite, resizes the rect to the sprite on
 * request, and registers the image's fields for templates.
 */
#include "engine/ui/Image.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/detail/EnumJson.h"

namespace engine::ui {

ENGINE_UI_ENUM_JSON(Image::Type, {
    {Image::Type::Simple, "Simple"},
    {Image::Type::Sliced, "Sliced"},
    {Image::Type::Tiled, "Tiled"},
    {Image::Type::Filled, "Filled"},
})
ENGINE_UI_ENUM_JSON(Image::FillMethod, {
    {Image::FillMethod::Horizontal, "Horizontal"},
    {Image::FillMethod::Vertical, "Vertical"},
    {Image::FillMethod::Radial360, "Radial360"},
})

void Image::SetNativeSize() {
    // Without a sprite the rect stays as it is.
    if (!sprite) return;
    Transform* t = transform();
    // Bringing both anchors together makes sizeDelta the whole size; with stretched anchors the
    // parent's size would add to it.
    t->anchorMax = t->anchorMin;
    t->sizeDelta = sprite->size;
}

// Sliced and tiled images ask only for their two side borders, as the middle can stretch. Borders
// of 12 and 8 with a multiplier of 2 give 10. The floor of 0.01 keeps a zero multiplier from
// dividing by zero.
float Image::LayoutPreferredWidth() const {
    if (!sprite) return 0;
    if (type == Type::Sliced || type == Type::Tiled)
        return (sprite->border.left + sprite->border.right) / std::max(0.01f, pixelsPerUnitMultiplier);
    return sprite->size.x;
}

// Same rule as the width, using the bottom and top borders.
float Image::LayoutPreferredHeight() const {
    if (!sprite) return 0;
    if (type == Type::Sliced || type == Type::Tiled)
        return (sprite->border.bottom + sprite->border.top) / std::max(0.01f, pixelsPerUnitMultiplier);
    return sprite->size.y;
}

// "type" names the component in templates, so the image type is "imageType".
static const bool imageRegistered = ComponentRegistry::Add<Image>(
    "Image",
    {ComponentRegistry::MakeField<Image>("sprite", &Image::sprite),
     ComponentRegistry::MakeField<Image>("imageType", &Image::type),
     ComponentRegistry::MakeField<Image>("preserveAspect", &Image::preserveAspect),
     ComponentRegistry::MakeField<Image>("fillCenter", &Image::fillCenter),
     ComponentRegistry::MakeField<Image>("fillMethod", &Image::fillMethod),
     ComponentRegistry::MakeField<Image>("fillOrigin", &Image::fillOrigin),
     ComponentRegistry::MakeField<Image>("fillAmount", &Image::fillAmount),
     ComponentRegistry::MakeField<Image>("fillClockwise", &Image::fillClockwise),
     ComponentRegistry::MakeField<Image>("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)},
    "Graphic");

}  // namespace engine::ui

/*
 * Sets its object's rect to the min or preferred size that LayoutUtility reports, one axis at a
 * time, leaving unconstrained axes as they are.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/detail/EnumJson.h"
#include "engine/ui/detail/Hash.h"

namespace engine::ui {

ENGINE_UI_ENUM_JSON(ContentSizeFitter::FitMode, {
    {ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
    {ContentSizeFitter::FitMode::MinSize, "MinSize"},
    {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"},
})

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    Transform* t = transform();
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(t, axis) : LayoutUtility::GetPreferredSize(t, axis);
    // The first argument is true for the horizontal axis, which is axis 0.
    t->SetSizeWithCurrentAnchors(axis == 0, size);
}

// Mixes in both fit modes, the settings that decide what Fit does.
void ContentSizeFitter::HashSettings(unsigned long long& h) const {
    detail::HashMix(h, int(horizontalFit), int(verticalFit));
}

ENGINE_REGISTER_COMPONENT(ContentSizeFitter, horizontalFit, verticalFit);

}  // namespace engine::ui

/*
 * Measures the children of a row or column and places them, one axis at a time. Totals combines
 * what ChildSizes reports for each child into the group's own min, preferred and flexible size.
 * SetChildrenAlongAxis compares those totals with the real rect and gives the children their
 * shares. Along the group's direction they queue up with spacing; across it each child has the
 * inner size to itself.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/detail/Hash.h"

namespace engine::ui {


// Sizes are unscaled; callers apply the child's scale. A child the group does not control has min
// equal to preferred, so its cell cannot shrink below its own size.
HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const Transform* child,
                                                                                     int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Sizes s;
    if (!control) {
        s.min = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
        s.preferred = s.min;
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // A larger share is kept: flexible 3 stays 3, while 0 becomes 1. For an uncontrolled child
    // this widens the cell, not the child.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
    float combinedPadding = float(axis == 0 ? padding.horizontal() : padding.vertical());
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    // True when measuring across the group's direction: a row (vertical_ false) asked for height
    // (axis 1).
    bool alongOtherAxis = vertical_ != (axis == 1);
    Sizes total{combinedPadding, combinedPadding, 0};
    auto children = rectChildren();
    for (const Transform* child : children) {
        Sizes s = ChildSizes(child, axis);
        if (useScale) {
            float sc = axis == 0 ? child->localScale.x : child->localScale.y;
            s.min *= sc;
            s.preferred *= sc;
            s.flexible *= sc;
        }
        // Across the direction the largest child decides, with padding added to each candidate;
        // along it the children add up.
        if (alongOtherAxis) {
            total.min = std::max(s.min + combinedPadding, total.min);
            total.preferred = std::max(s.preferred + combinedPadding, total.preferred);
            total.flexible = std::max(s.flexible, total.flexible);
        } else {
            total.min += s.min + spacing;
            total.preferred += s.preferred + spacing;
            total.flexible += s.flexible;
        }
    }
    // Each child added one spacing, which is one more than there are gaps. Padding 20, spacing 5
    // and preferred sizes 100 and 50 sum to 180, less 5 is 175. With no children only the padding
    // remains.
    if (!alongOtherAxis && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.min, total.preferred);
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    Vector2 rect = transform()->rectSize();
    float size = axis == 0 ? rect.x : rect.y;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = vertical_ != (axis == 1);
    auto children = rectChildren();
    auto scaleOf = [&](const Transform* c) { return useScale ? (axis == 0 ? c->localScale.x : c->localScale.y) : 1.0f; };
    auto own = [&](const Transform* c) { return axis == 0 ? c->sizeDelta.x : c->sizeDelta.y; };

    if (alongOtherAxis) {
        float inner = size - float(axis == 0 ? padding.horizontal() : padding.vertical());
        for (Transform* child : children) {
            Sizes s = ChildSizes(child, axis);
            float sc = scaleOf(child);
            // A flexible child may fill the inner size, others stop at preferred. With size 100,
            // inner 80, min 20 and preferred 50, the result is 80 if flexible and 50 if not.
            float required = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            float start = GetStartOffset(axis, required * sc);
            if (control) {
                SetChildAlongAxis(child, axis, start, required, sc, true);
            } else {
                // The child keeps its own size and is shifted within its cell: cell 100, own size
                // 60 and alignment 0.5 give 20.
                float offsetInCell = (required - own(child)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell, own(child), sc, false);
            }
        }
        return;
    }

    Sizes total = Totals(axis);
    float pos = float(axis == 0 ? padding.left : padding.top);
    float flexMultiplier = 0;
    float surplus = size - total.preferred;
    if (surplus > 0) {
        // Surplus either moves the whole block by the alignment, when nothing is flexible, or is
        // split by flexible weight. Size 300, preferred 200 and total flexible 4 give 25 per unit.
        if (total.flexible == 0)
            pos = GetStartOffset(axis, total.preferred - float(axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (total.flexible > 0)
            flexMultiplier = surplus / total.flexible;
    }
    float minMaxLerp = 0;
    // When space is short, each child gives up the same fraction of its range from min to
    // preferred: totals of 100 and 200 in a size of 150 give 0.5. The check avoids dividing by
    // zero when both totals are equal.
    if (total.min != total.preferred) minMaxLerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    for (Transform* child : children) {
        Sizes s = ChildSizes(child, axis);
        float sc = scaleOf(child);
        float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize, sc, true);
        } else {
            float offsetInCell = (childSize - own(child)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell, own(child), sc, false);
        }
        // The cell is unscaled, so the step to the next child applies the scale that Totals also
        // counted.
        pos += childSize * sc + spacing;
    }
}

// A setting that affects placement has to be mixed in here, or changing it leaves the signature as
// it was.
void HorizontalOrVerticalLayoutGroup::HashSettings(unsigned long long& h) const {
    detail::HashMix(h, vertical_, spacing, childForceExpandWidth, childForceExpandHeight, childControlWidth,
                    childControlHeight, childScaleWidth, childScaleHeight, int(childAlignment), padding.left,
                    padding.right, padding.top, padding.bottom);
}

ENGINE_REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup, padding, childAlignment, spacing, childForceExpandWidth,
                          childForceExpandHeight, childControlWidth, childControlHeight, childScaleWidth,
                          childScaleHeight);
ENGINE_REGISTER_COMPONENT_DERIVED(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup);
ENGINE_REGISTER_COMPONENT_DERIVED(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup);

}  // namespace engine::ui

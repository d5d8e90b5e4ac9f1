/*
 * Answers the min, preferred and flexible size of a rect by asking the layout elements on its own
 * object. Each method picks the getter for its axis, and Property settles which component's answer
 * counts. Nothing is stored, so a result follows the components as they are at the call.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

namespace {
// The highest priority wins and a tie takes the larger value: 100 at priority 1 beats 140 at
// priority 0, but loses to 140 at priority 1.
template <class Get>
float Property(const Transform* rect, Get get, float fallback) {
    if (!rect) return 0;
    float value = fallback;
    int best = -1 << 30;
    bool any = false;
    for (auto& c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !c->isActiveAndEnabled() || c->destroying()) continue;
        int priority = e->LayoutPriority();
        if (any && priority < best) continue;
        float v = get(*e);
        // A negative answer is no answer, so a high-priority element that leaves a size open does
        // not hide lower ones.
        if (v < 0) continue;
        if (!any || priority > best) {
            value = v;
            best = priority;
            any = true;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const Transform* rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.LayoutMinWidth(); }, 0)
                     : Property(rect, [](const ILayoutElement& e) { return e.LayoutMinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const Transform* rect, int axis) {
    float pref = axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.LayoutPreferredWidth(); }, 0)
                           : Property(rect, [](const ILayoutElement& e) { return e.LayoutPreferredHeight(); }, 0);
    // A min of 120 with a preferred size of 80 gives 120.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const Transform* rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.LayoutFlexibleWidth(); }, 0)
                     : Property(rect, [](const ILayoutElement& e) { return e.LayoutFlexibleHeight(); }, 0);
}

}  // namespace engine::ui

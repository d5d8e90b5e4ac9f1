// Layout sizes of a rect as the layout system sees them, from the layout
// element components on its object (see ILayoutElement).
#pragma once

namespace engine {
class Transform;
}

namespace engine::ui {

class LayoutUtility {
public:
    static float GetMinSize(const Transform* rect, int axis);
    // Never below the min size.
    static float GetPreferredSize(const Transform* rect, int axis);
    static float GetFlexibleSize(const Transform* rect, int axis);

    static float GetMinWidth(const Transform* r) { return GetMinSize(r, 0); }
    static float GetPreferredWidth(const Transform* r) { return GetPreferredSize(r, 0); }
    static float GetFlexibleWidth(const Transform* r) { return GetFlexibleSize(r, 0); }
    static float GetMinHeight(const Transform* r) { return GetMinSize(r, 1); }
    static float GetPreferredHeight(const Transform* r) { return GetPreferredSize(r, 1); }
    static float GetFlexibleHeight(const Transform* r) { return GetFlexibleSize(r, 1); }
};

}  // namespace engine::ui

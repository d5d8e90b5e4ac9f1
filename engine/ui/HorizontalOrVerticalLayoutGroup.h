// Lays the children out in a row (horizontal) or a column (vertical) with
// spacing. With childControlWidth/Height the group sets the children's
// sizes from their layout sizes (min, preferred, then flexible share of any
// surplus); otherwise their own sizes are used. childForceExpand makes every
// child at least flexible 1 so surplus is shared.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;

    float LayoutMinWidth() const override { return Totals(0).min; }
    float LayoutPreferredWidth() const override { return Totals(0).preferred; }
    float LayoutFlexibleWidth() const override { return Totals(0).flexible; }
    float LayoutMinHeight() const override { return Totals(1).min; }
    float LayoutPreferredHeight() const override { return Totals(1).preferred; }
    float LayoutFlexibleHeight() const override { return Totals(1).flexible; }

    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
    void HashSettings(unsigned long long& h) const override;

    bool isVertical() const { return vertical_; }

    explicit HorizontalOrVerticalLayoutGroup(bool vertical = false) : vertical_(vertical) {}

private:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Sizes Totals(int axis) const;
    Sizes ChildSizes(const Transform* child, int axis) const;
    void SetChildrenAlongAxis(int axis);
    bool vertical_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine::ui

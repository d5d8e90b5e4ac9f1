// Overrides the layout sizes of its object (negative values leave them to
// the other components) or takes it out of its parent's layout.
#pragma once
#include "engine/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;

    float LayoutMinWidth() const override { return minWidth; }
    float LayoutPreferredWidth() const override { return preferredWidth; }
    float LayoutFlexibleWidth() const override { return flexibleWidth; }
    float LayoutMinHeight() const override { return minHeight; }
    float LayoutPreferredHeight() const override { return preferredHeight; }
    float LayoutFlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
};

}  // namespace engine::ui

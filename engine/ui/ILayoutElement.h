// What a component tells the layout system about its size. A negative value
// means "no opinion"; among the components of one object the highest
// layout priority with an opinion wins (LayoutElement has priority 1, the
// graphics and layout groups 0), ties take the largest value.
#pragma once

namespace engine::ui {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float LayoutMinWidth() const { return 0; }
    virtual float LayoutPreferredWidth() const { return 0; }
    virtual float LayoutFlexibleWidth() const { return -1; }
    virtual float LayoutMinHeight() const { return 0; }
    virtual float LayoutPreferredHeight() const { return 0; }
    virtual float LayoutFlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

// Components that place rects: layout groups (their children) and size
// fitters (their own rect). Set runs top-down, width first, then height.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Controllers that size their own rect run before those on the same
    // object that place children.
    virtual bool ControlsOwnRect() const { return false; }
    // Folds the controller's settings into a change signature.
    virtual void HashSettings(unsigned long long& h) const = 0;
};

}  // namespace engine::ui

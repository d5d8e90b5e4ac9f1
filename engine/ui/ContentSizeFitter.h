// Sizes its own rect to the min or preferred layout size of its object
// (for example a button that grows with its label, or a list that grows
// with its rows).
#pragma once
#include "engine/ui/LayoutRebuilder.h"
#include "engine/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

class ContentSizeFitter : public Component, public ILayoutController {
public:
    void OnEnable() override { LayoutRebuilder::InternalRegisterController(this); }
    void OnDisable() override { LayoutRebuilder::InternalUnregisterController(this); }
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool ControlsOwnRect() const override { return true; }
    void HashSettings(unsigned long long& h) const override;

private:
    void Fit(int axis);
};

}  // namespace engine::ui

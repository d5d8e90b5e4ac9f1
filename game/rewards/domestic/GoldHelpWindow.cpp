/*
 * Wires the close button of the rules window once its view is loaded, through a weak pointer so
 * that a tap after the window is gone does nothing.
 */
#include "game/rewards/domestic/GoldHelpWindow.h"

#include "engine/ComponentRegistry.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/rewards/RewardUi.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("GoldHelpCtrl", GoldHelpCtrl, "vesk.uiframework.UICtrlBase", closeBtn);
UIFRAMEWORK_REGISTER_WINDOW(GoldHelpWindow);

void GoldHelpWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    auto* v = dynamic_cast<GoldHelpCtrl*>(CtrlBase());
    if (!v) return;
    rewards::OnClick(v->closeBtn.get(), [w = weak_from_this()] {
        if (auto self = w.lock()) self->CloseSelf();
    });
}

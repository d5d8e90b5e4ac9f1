/*
 * Fills the help window with its localized text once it has loaded, and lets its close button shut
 * it.
 */
#include "game/rewards/overseas/Abroad2HelpWindow.h"

#include "engine/ComponentRegistry.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2HelpCtrl", Abroad2HelpCtrl, "vesk.uiframework.UICtrlBase", text, closeBtn);
UIFRAMEWORK_REGISTER_WINDOW(Abroad2HelpWindow);

void Abroad2HelpWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    auto* v = dynamic_cast<Abroad2HelpCtrl*>(CtrlBase());
    if (!v) return;
    abroad2::SetText(v->text.get(), abroad2::Text("abroad13"));
    // The handler holds a weak pointer, so it does not keep the window alive, and a click after it
    // is gone does nothing.
    abroad2::OnClick(v->closeBtn.get(), [w = weak_from_this()] {
        if (auto self = w.lock()) self->CloseSelf();
    });
}

#include "game/rewards/overseas/Abroad2AutoWindow.h"

#include "engine/ComponentRegistry.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/rewards/overseas/Abroad2Ui.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2AutoCtrl", Abroad2AutoCtrl, "vesk.uiframework.UICtrlBase", moneyPlane,
                                     coinPlane, bubblePlane, phoneEntry, wheelEntry);
UIFRAMEWORK_REGISTER_WINDOW(Abroad2AutoWindow);

void Abroad2AutoWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    Abroad2AutoCtrl* v = dynamic_cast<Abroad2AutoCtrl*>(CtrlBase());
    if (!v) return;
    // The phone prize and the wheel come later.
    abroad2::SetActive(v->phoneEntry.get(), false);
    abroad2::SetActive(v->wheelEntry.get(), false);
}

#include "game/rewards/overseas/Abroad2AutoWindow.h"

#include "engine/ComponentRegistry.h"
#include "game/frame/uiframework/WindowRegistry.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2AutoCtrl", Abroad2AutoCtrl, "vesk.uiframework.UICtrlBase", moneyPlane,
                                     coinPlane, bubblePlane, phonePlane, turnPlane);
UIFRAMEWORK_REGISTER_WINDOW(Abroad2AutoWindow);

/*
 * Registers the money and gold claim windows together with the control class they share; both
 * concrete controls name that class as their parent, so the fields are listed once.
 */
#include "game/rewards/overseas/Abroad2GetMoneyWindow.h"

#include "engine/ComponentRegistry.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/rewards/overseas/Abroad2GetCoinWindow.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2ClaimCtrl", Abroad2ClaimCtrl, "vesk.uiframework.UICtrlBase", amountNum,
                                     getBtn, videoMark, tipsText, sliderObj, sliderImg, sliderText, exchangeBtn, closeBtn, icon,
                                     moneyIcon);
ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2GetMoneyCtrl", Abroad2GetMoneyCtrl, "Abroad2ClaimCtrl");
ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2GetCoinCtrl", Abroad2GetCoinCtrl, "Abroad2ClaimCtrl");
UIFRAMEWORK_REGISTER_WINDOW(Abroad2GetMoneyWindow);
UIFRAMEWORK_REGISTER_WINDOW(Abroad2GetCoinWindow);

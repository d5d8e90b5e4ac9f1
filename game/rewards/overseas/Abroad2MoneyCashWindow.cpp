/*
 * Registers the controls and windows of both cash lists, money and coins. The fields are named
 * once, on the shared Abroad2CashListCtrl; the two derived controls name it as their parent and
 * list no fields of their own.
 */
#include "game/rewards/overseas/Abroad2MoneyCashWindow.h"

#include "engine/ComponentRegistry.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/rewards/overseas/Abroad2CoinCashWindow.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2CashListCtrl", Abroad2CashListCtrl, "vesk.uiframework.UICtrlBase", icon,
                                     moneyNum, itemParent, itemTemplate, itemSpacing, helpBtn, returnBtn);
ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2MoneyCashCtrl", Abroad2MoneyCashCtrl, "Abroad2CashListCtrl");
ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2CoinCashCtrl", Abroad2CoinCashCtrl, "Abroad2CashListCtrl");
UIFRAMEWORK_REGISTER_WINDOW(Abroad2MoneyCashWindow);
UIFRAMEWORK_REGISTER_WINDOW(Abroad2CoinCashWindow);

// The money offers and the money balance: see Abroad2CashListWindow.
#pragma once
#include "game/rewards/overseas/Abroad2CashListWindow.h"

class Abroad2MoneyCashCtrl : public Abroad2CashListCtrl {};

class Abroad2MoneyCashWindow : public Abroad2CashListWindow {
public:
    Abroad2MoneyCashWindow() : Abroad2CashListWindow(false) {}
};

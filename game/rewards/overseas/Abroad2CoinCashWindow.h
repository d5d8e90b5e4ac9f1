// The gold offers and the gold balance: see Abroad2CashListWindow.
#pragma once
#include "game/rewards/overseas/Abroad2CashListWindow.h"

class Abroad2CoinCashCtrl : public Abroad2CashListCtrl {};

class Abroad2CoinCashWindow : public Abroad2CashListWindow {
public:
    Abroad2CoinCashWindow() : Abroad2CashListWindow(true) {}
};

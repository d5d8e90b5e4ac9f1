// The money claim window (level-pass money, turn-table money, boxes): see
// Abroad2ClaimWindow.
#pragma once
#include "game/rewards/overseas/Abroad2ClaimWindow.h"

class Abroad2GetMoneyCtrl : public Abroad2ClaimCtrl {};

class Abroad2GetMoneyWindow : public Abroad2ClaimWindow {
public:
    Abroad2GetMoneyWindow() : Abroad2ClaimWindow(false) {}
};

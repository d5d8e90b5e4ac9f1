// The gold claim window (turn-table gold): see Abroad2ClaimWindow.
#pragma once
#include "game/rewards/overseas/Abroad2ClaimWindow.h"

class Abroad2GetCoinCtrl : public Abroad2ClaimCtrl {};

class Abroad2GetCoinWindow : public Abroad2ClaimWindow {
public:
    Abroad2GetCoinWindow() : Abroad2ClaimWindow(true) {}
};

// The overlay of the overseas economy, opened once after the first login:
// the money and gold panels, the floating bubble, the phone entry (while
// the phone offer runs) and the wheel entry. It draws above the puzzle's
// HUD and below its windows, and lets the back key pass.
#pragma once
#include "engine/Ref.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"
#include "game/rewards/overseas/Abroad2BubblePlane.h"
#include "game/rewards/overseas/Abroad2CoinPlane.h"
#include "game/rewards/overseas/Abroad2MoneyPlane.h"
#include "game/rewards/overseas/Abroad2PhonePlane.h"
#include "game/rewards/overseas/Abroad2TurnPlane.h"

class Abroad2AutoCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<Abroad2MoneyPlane> moneyPlane;
    engine::Ref<Abroad2CoinPlane> coinPlane;
    engine::Ref<Abroad2BubblePlane> bubblePlane;
    engine::Ref<Abroad2PhonePlane> phonePlane;
    engine::Ref<Abroad2TurnPlane> turnPlane;
};

class Abroad2AutoWindow : public vesk::uiframework::WindowBase {
public:
    bool OnBackKey() override { return false; }
    Abroad2AutoCtrl* view() const { return static_cast<Abroad2AutoCtrl*>(CtrlBase()); }
};

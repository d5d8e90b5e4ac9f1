// The order of an offer by an account entered twice (gold offers, and any
// offer where the country has no pay types; a failed order applies again
// here). Exchange sends "/b/cash" Cash once both entries agree; it waits
// for the answer (which opens the order's window) or the failure.
#pragma once
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"

class Abroad2CashOrderCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> cashNum;
    engine::Ref<engine::ui::InputField> account;
    engine::Ref<engine::ui::InputField> accountAgain;
    engine::Ref<engine::ui::Button> exchangeBtn;
    engine::Ref<engine::ui::Button> closeBtn;
};

class Abroad2CashOrderWindow : public vesk::uiframework::WindowBase {
public:
    void OnLoadSuccess() override;
    void RefreshData() override;
    void OnExchange();
    bool sending() const { return sending_; }
    Abroad2CashOrderCtrl* view() const { return dynamic_cast<Abroad2CashOrderCtrl*>(CtrlBase()); }

private:
    void Release();
    bool sending_ = false;
};

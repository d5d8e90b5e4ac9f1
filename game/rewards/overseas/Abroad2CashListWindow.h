// What the two cash-out windows share (Abroad2MoneyCashWindow for money
// offers, Abroad2CoinCashWindow for gold offers): the balance, kept up to
// date, one item per offer made from the view's item template and laid out
// in a column, the help and return buttons. The items go with the window.
#pragma once
#include <vector>

#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"
#include "game/rewards/overseas/CashItemBase.h"

class Abroad2CashListCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> moneyNum;  // the balance
    engine::Ref<engine::Transform> itemParent;
    engine::TemplatePtr itemTemplate;
    float itemSpacing = 24;
    engine::Ref<engine::ui::Button> helpBtn;
    engine::Ref<engine::ui::Button> returnBtn;
};

class Abroad2CashListWindow : public vesk::uiframework::WindowBase {
public:
    explicit Abroad2CashListWindow(bool gold) : gold_(gold) {}

    void OnLoadSuccess() override;
    void OnClose() override;
    Abroad2CashListCtrl* view() const { return dynamic_cast<Abroad2CashListCtrl*>(CtrlBase()); }
    const std::vector<engine::Ref<CashItemBase>>& items() const { return items_; }

private:
    void ShowBalance();
    bool gold_;
    std::vector<engine::Ref<CashItemBase>> items_;
};

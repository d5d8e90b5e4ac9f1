// The gold details: the gold and money withdrawals in their three tiers
// (1,000,000 gold for 50; 100 and 200 of money), each with its progress,
// rewritten on every gold and money change; a tier that is reached opens
// the withdrawal (GetCashWindow), one that is not says so. The help button
// opens the rules (GoldHelpWindow).
#pragma once
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"

// The tier chosen last; the value is what it pays out.
enum class GoldInfoCashType { One = 50, Two = 100, Three = 200 };

class GoldInfoCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::ui::Button> closeBtn, helpBtn;
    engine::Ref<engine::ui::Text> goldProgress, moneyProgress, moneyProgress2;
    engine::Ref<engine::ui::Text> moneyProgressTips, moneyProgressTips2;
    engine::Ref<engine::ui::Button> goldBtn, moneyBtn, money2Btn;
};

class GoldInfoWindow : public vesk::uiframework::WindowBase {
public:
    static constexpr int goldCashLimit = 1000000;
    static inline GoldInfoCashType GoldInfoCashTypeChosen = GoldInfoCashType::One;

    void OnLoadSuccess() override;
    void RefreshData() override;
    GoldInfoCtrl* view() const { return dynamic_cast<GoldInfoCtrl*>(CtrlBase()); }

    void OnGoldTier();
    void OnMoneyTier(GoldInfoCashType tier);
};

/*
 * Compares the player's gold and money with the withdrawal tiers and leads on to the withdrawal
 * window. OnLoadSuccess wires the buttons and subscribes RefreshData to both balance changes, so
 * the progress texts follow the stored values. A tap ends in OnGoldTier or OnMoneyTier, which
 * either shows a tip or stores the tier in the static GoldInfoCashTypeChosen and opens
 * GetCashWindow, which reads it while loading.
 */
#include "game/rewards/domestic/GoldInfoWindow.h"

#include "engine/ComponentRegistry.h"
#include "engine/Text.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/net/CGBase.h"
#include "game/rewards/RewardText.h"
#include "game/rewards/RewardUi.h"
#include "game/rewards/domestic/GetCashWindow.h"
#include "game/rewards/domestic/GoldHelpWindow.h"
#include "game/rewards/domestic/GoldListManager.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("GoldInfoCtrl", GoldInfoCtrl, "vesk.uiframework.UICtrlBase", closeBtn, helpBtn,
                                     goldProgress, moneyProgress, moneyProgress2, moneyProgressTips,
                                     moneyProgressTips2, goldBtn, moneyBtn, money2Btn);
UIFRAMEWORK_REGISTER_WINDOW(GoldInfoWindow);

using vesk::CGBase;
using vesk::uiframework::GameUIManager;

void GoldInfoWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    GoldInfoCtrl* v = view();
    if (!v) return;
    std::weak_ptr<WindowBase> w = weak_from_this();
    auto self = [w] { return std::static_pointer_cast<GoldInfoWindow>(w.lock()); };
    rewards::OnClick(v->closeBtn.get(), [w] {
        if (auto s = w.lock()) s->CloseSelf();
    });
    rewards::OnClick(v->helpBtn.get(), [] { GameUIManager::GetInstance()->OpenUI<GoldHelpWindow>(); });
    rewards::OnClick(v->goldBtn.get(), [self] {
        if (auto s = self()) s->OnGoldTier();
    });
    rewards::OnClick(v->moneyBtn.get(), [self] {
        if (auto s = self()) s->OnMoneyTier(GoldInfoCashType::Two);
    });
    rewards::OnClick(v->money2Btn.get(), [self] {
        if (auto s = self()) s->OnMoneyTier(GoldInfoCashType::Three);
    });
    rewards::SetText(v->moneyProgressTips.get(), rewards::Text("satisfyWithdraw", {"100"}));
    rewards::SetText(v->moneyProgressTips2.get(), rewards::Text("satisfyWithdraw", {"200"}));
    auto refresh = [self] {
        if (auto s = self()) s->RefreshData();
    };
    // The same refresh serves both balances, since RefreshData rewrites the three progress texts
    // together. Both subscriptions are handed to the view's AutoRelease.
    v->AutoRelease(vesk::RedEnvelopeManager::goldChange.Subscribe({v, refresh}));
    v->AutoRelease(vesk::RedEnvelopeManager::cashChange.Subscribe({v, refresh}));
}

void GoldInfoWindow::RefreshData() {
    GoldInfoCtrl* v = view();
    if (!v) return;
    const std::string money = CGBase::MoneyText(CGBase::GetPlayerMoney());
    // Only the player's part is coloured, the limit stays outside the tag: 4400 gold reads as a
    // white 4400 followed by /1000000.
    rewards::SetText(v->goldProgress.get(), "<color=#FFFFFF>" + engine::ToString(CGBase::GetPlayerGold()) + "</color>/" +
                                                engine::ToString(goldCashLimit));
    rewards::SetText(v->moneyProgress.get(), "<color=#FFFFFF>" + money + "</color>/100");
    rewards::SetText(v->moneyProgress2.get(), "<color=#FFFFFF>" + money + "</color>/200");
}

void GoldInfoWindow::OnGoldTier() {
    if (CGBase::GetPlayerGold() < goldCashLimit) {
        rewards::ShowTip(rewards::Text("goldLimit"));
        return;
    }
    // Reports the gold and the count of granted pieces before the withdrawal. With false the next
    // list's first piece is added without a flight. The window opens at once and does not wait for
    // the reply.
    GoldListManager::Instance()->SyncGoldData(false);
    GoldInfoCashTypeChosen = GoldInfoCashType::One;
    GameUIManager::GetInstance()->OpenUI<GetCashWindow>();
}

void GoldInfoWindow::OnMoneyTier(GoldInfoCashType tier) {
    // The tier's value is threshold and payout in one: Two needs 100 of money, so 99.99 gets the
    // tip and exactly 100 passes.
    const int need = int(tier);
    if (CGBase::GetPlayerMoney() < need) {
        rewards::ShowTip(rewards::Text("cashLimit", {engine::ToString(need)}));
        return;
    }
    // Must be set before OpenUI, because the withdrawal window copies it when it loads.
    GoldInfoCashTypeChosen = tier;
    GameUIManager::GetInstance()->OpenUI<GetCashWindow>();
}

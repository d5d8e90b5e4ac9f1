/*
 * Takes a name and an account for one withdrawal, sends it, and turns the same window from form to
 * confirmation when the server accepts. Control runs from OnLoadSuccess, which copies the chosen
 * tier and wires the buttons, to OnSubmit, which picks the request by tier, then to that request's
 * reply handler and on to ShowConfirmation. isHaveSub spans the time from sending to the reply or
 * failure, while account_ and uuid carry the data over to the confirmation.
 */
#include "game/rewards/domestic/GetCashWindow.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/net/messages/CGCashTrigger.h"
#include "game/net/messages/CGGoldCash.h"
#include "game/net/messages/GCCashTrigger.h"
#include "game/rewards/RewardText.h"
#include "game/rewards/RewardUi.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("GetCashCtrl", GetCashCtrl, "vesk.uiframework.UICtrlBase", form, confirm,
                                     nameInput, accountInput, cashLimitText, confirmAccount, confirmId, submitBtn,
                                     closeBtn, confirmClose);
UIFRAMEWORK_REGISTER_WINDOW(GetCashWindow);

using vesk::RedEnvelopeManager;

void GetCashWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    // The tier is copied here, so a later change of the shared choice does not alter what this
    // window sends.
    tier = GoldInfoWindow::GoldInfoCashTypeChosen;
    GetCashCtrl* v = view();
    if (!v) return;
    std::weak_ptr<WindowBase> w = weak_from_this();
    // Callbacks hold a weak pointer: one that fires after the window is gone locks to null and
    // does nothing.
    auto self = [w] { return std::static_pointer_cast<GetCashWindow>(w.lock()); };
    rewards::SetActive(v->form.get(), true);
    rewards::SetActive(v->confirm.get(), false);
    rewards::SetText(v->cashLimitText.get(), rewards::Text("cashLimit", {engine::ToString(int(tier))}));
    for (auto* field : {v->nameInput.get(), v->accountInput.get()})
        if (field) field->characterLimit = int(rewards::kMaxInputChars);
    rewards::OnClick(v->submitBtn.get(), [self] {
        if (auto s = self()) s->OnSubmit();
    });
    for (auto* close : {v->closeBtn.get(), v->confirmClose.get()})
        rewards::OnClick(close, [w] {
            if (auto s = w.lock()) s->CloseSelf();
        });
}

void GetCashWindow::OnSubmit() {
    GetCashCtrl* v = view();
    if (isHaveSub || !v || !isOpen()) return;
    std::string name, account;
    // A missing field counts as empty text. The name is checked before the account, so with both
    // unusable the tip is about the name.
    if (rewards::CleanInput(v->nameInput ? v->nameInput->text() : "", name) != rewards::Input::Ok) {
        rewards::ShowTip(rewards::Text("shuruxingming"));
        return;
    }
    if (rewards::CleanInput(v->accountInput ? v->accountInput->text() : "", account) != rewards::Input::Ok) {
        rewards::ShowTip(rewards::Text("shuruzhanghao"));
        return;
    }
    // Set before sending, so a second submit returns at the top. The reply handlers and the error
    // action clear it, which lets the player try again.
    isHaveSub = true;
    account_ = account;
    std::weak_ptr<WindowBase> w = weak_from_this();
    auto self = [w] { return std::static_pointer_cast<GetCashWindow>(w.lock()); };
    auto failed = [self] {
        if (auto s = self()) s->isHaveSub = false;
    };
    if (tier == GoldInfoCashType::One) {
        vesk::CGGoldCash(account, kPhone, name)
            .SendMessage(5000)
            .AddMessageEvent([self](vesk::GCBase* reply) {
                if (auto s = self()) s->GoldCashHandle(reply);
            })
            .AddErrorAction(failed);
    } else {
        // The enum's value is the amount: tier Three goes out as 200.
        vesk::CGCashTrigger(float(int(tier)), account, kPhone, name)
            .SendMessage(5000)
            .AddMessageEvent([self](vesk::GCBase* reply) {
                if (auto s = self()) s->CashTriggerHandle(reply);
            })
            .AddErrorAction(failed);
    }
}

void GetCashWindow::GoldCashHandle(vesk::GCBase* reply) {
    // Cleared before the type check, so a reply of another type still leaves the form usable.
    isHaveSub = false;
    auto* cash = dynamic_cast<vesk::GCGoldCash*>(reply);
    if (!cash) return;
    goldCash = *cash;
    // The balance is taken before the result is looked at, so a refusal updates it too; a negative
    // one is logged and not stored.
    if (cash->currentGold >= 0) RedEnvelopeManager::SetPlayerGold(cash->currentGold);
    else engine::Log::Error(engine::Concat("GCGoldCash: currentGold ", cash->currentGold, " is no balance"));
    if (!cash->result) {
        rewards::ShowTip(cash->TIP.empty() ? "ERROR" : cash->TIP);
        return;
    }
    uuid = RedEnvelopeManager::ShortId(cash->uuid);
    ShowConfirmation();
}

void GetCashWindow::CashTriggerHandle(vesk::GCBase* reply) {
    isHaveSub = false;
    auto* cash = dynamic_cast<vesk::GCCashTrigger*>(reply);
    if (!cash) return;
    // The balance after it, as the envelope's withdrawal takes it.
    if (cash->hasSurplusCash && RedEnvelopeManager::UsableMoney(cash->surplusCash) &&
        RedEnvelopeManager::IsInstantiated())
        RedEnvelopeManager::Instance()->SetPlayerMoney(cash->surplusCash, false);
    if (!cash->isCash) {
        rewards::ShowTip(cash->TIP.empty() ? "ERROR" : cash->TIP);
        return;
    }
    uuid = RedEnvelopeManager::ShortId(cash->uuid);
    ShowConfirmation();
}

void GetCashWindow::ShowConfirmation() {
    GetCashCtrl* v = view();
    if (!v) return;
    const int id = RedEnvelopeManager::IsInstantiated() ? RedEnvelopeManager::Instance()->playerId : 0;
    rewards::SetActive(v->form.get(), false);
    rewards::SetActive(v->confirm.get(), true);
    rewards::SetText(v->confirmAccount.get(), account_);
    // Order id and player id are joined without a separator: "abcdefgh" and 7 give "abcdefgh7".
    // Without a manager the player id is 0.
    rewards::SetText(v->confirmId.get(), uuid + engine::ToString(id));
}

/*
 * Takes the account for the manager's current offer and sends the cash order. Exchange cleans both
 * entries, compares them and locks the button while the request is out. The reply event unlocks it
 * through Release, and the request's own callback raises that same event. The offer must be in
 * currCashModel before the window is used, as both the display and the request read it.
 */
#include "game/rewards/overseas/Abroad2CashOrderWindow.h"

#include "engine/ComponentRegistry.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"
#include "game/rewards/RedPacketSoundManager.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2CashOrderCtrl", Abroad2CashOrderCtrl, "vesk.uiframework.UICtrlBase", icon,
                                     cashNum, account, accountAgain, exchangeBtn, closeBtn);
UIFRAMEWORK_REGISTER_WINDOW(Abroad2CashOrderWindow);

void Abroad2CashOrderWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    Abroad2CashOrderCtrl* v = view();
    if (!v) return;
    std::weak_ptr<WindowBase> w = weak_from_this();
    auto self = [w] { return std::static_pointer_cast<Abroad2CashOrderWindow>(w.lock()); };
    if (v->exchangeBtn) v->exchangeBtn->onClick.AddListener([self] {
        if (auto s = self()) s->OnExchange();
    });
    abroad2::OnClick(v->closeBtn.get(), [w] {
        if (auto s = w.lock()) s->CloseSelf();
    });
    for (auto* field : {v->account.get(), v->accountAgain.get()})
        if (field) field->characterLimit = int(abroad2::kMaxInputChars);
    // The reply's type is ignored: a reply to any kind of cash request unlocks the button.
    v->AutoRelease(Abroad2Manager::cashReplyEvent.Subscribe({v, [self](int) {
        if (auto s = self()) s->Release();
    }}));
}

void Abroad2CashOrderWindow::RefreshData() {
    Abroad2CashOrderCtrl* v = view();
    Abroad2Manager* m = Abroad2Manager::Instance();
    if (!v) return;
    if (v->icon && m->currCashSprite) v->icon->sprite = m->currCashSprite;
    abroad2::SetText(v->cashNum.get(), m->currCashModel ? m->CurrencyText(m->currCashModel->cashAmount) : "");
}

void Abroad2CashOrderWindow::OnExchange() {
    RedPacketSoundManager::Click();
    Abroad2CashOrderCtrl* v = view();
    Abroad2Manager* m = Abroad2Manager::Instance();
    if (sending_ || !v || !v->account || !v->accountAgain || !m->currCashModel || !isOpen()) return;
    std::string first, second;
    const abroad2::Input a = abroad2::CleanInput(v->account->text(), first);
    const abroad2::Input b = abroad2::CleanInput(v->accountAgain->text(), second);
    // Tested before Refused, so one empty field ends the tap without a tip even if the other field
    // holds refused text.
    if (a == abroad2::Input::Empty || b == abroad2::Input::Empty) return;
    if (a == abroad2::Input::Refused || b == abroad2::Input::Refused) {
        abroad2::ShowTip(abroad2::Text("abroad62"));
        return;
    }
    // The cleaned texts are compared, so entries that differ just in what CleanInput changes still
    // agree.
    if (first != second) {
        abroad2::ShowTip(abroad2::Text("abroad1"));
        return;
    }
    // Set before sending: if the callback ran at once, setting it afterwards would undo Release
    // and leave the window locked.
    sending_ = true;
    abroad2::SetInteractable(v->exchangeBtn.get(), false);
    // The callback captures nothing of the window and goes through the event, so it may run after
    // the window has closed.
    CGBCash::sendStatic(CashType::Cash, first, m->currCashModel->cashId, "", "", "",
                        [] { Abroad2Manager::cashReplyEvent.BroadCastEvent(int(CashType::Cash)); });
}

void Abroad2CashOrderWindow::Release() {
    sending_ = false;
    if (Abroad2CashOrderCtrl* v = view()) abroad2::SetInteractable(v->exchangeBtn.get(), true);
}

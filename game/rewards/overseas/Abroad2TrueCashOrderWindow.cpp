/*
 * Collects the payee's details for the manager's current cash order and sends them to the server.
 * Opening builds one toggle per pay type and picks the first open one; the choice lives in the
 * manager's currToggle, whose flags decide which input rows ShowRows displays. OnConfirm reads the
 * displayed rows, checks them and sends a payment or a cash request, depending on the order's
 * auto_ value. The sending_ flag blocks further requests until Release clears it. Closing destroys
 * the toggles and clears currToggle, so the choice never outlives the window.
 */
#include "game/rewards/overseas/Abroad2TrueCashOrderWindow.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/net/messages/b/CGBPayment.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"
#include "game/rewards/RedPacketSoundManager.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2TrueCashOrderCtrl", Abroad2TrueCashOrderCtrl, "vesk.uiframework.UICtrlBase",
                                     icon, cashNum, toggleParent, toggleTemplate, toggleGroup, infos, infoParent,
                                     confirmBtn, closeBtn);
UIFRAMEWORK_REGISTER_WINDOW(Abroad2TrueCashOrderWindow);

namespace {
constexpr int kTogglesPerRow = 3;
constexpr float kToggleGap = 16, kRowGap = 14;
}  // namespace

void Abroad2TrueCashOrderWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    Abroad2TrueCashOrderCtrl* v = view();
    if (!v) return;
    Abroad2Manager* m = Abroad2Manager::Instance();
    std::weak_ptr<WindowBase> w = weak_from_this();
    // The listeners hold the window weakly: they do not keep it alive, and they do nothing once it
    // is gone.
    auto self = [w] { return std::static_pointer_cast<Abroad2TrueCashOrderWindow>(w.lock()); };
    if (v->icon)
        if (auto bg = m->getMoneyBgInCountriesByLanguage()) v->icon->sprite = bg;
    abroad2::SetText(v->cashNum.get(), m->currCashModel ? m->CurrencyText(m->currCashModel->cashAmount) : "");
    if (v->confirmBtn) v->confirmBtn->onClick.AddListener([self] {
        if (auto s = self()) s->OnConfirm();
    });
    abroad2::OnClick(v->closeBtn.get(), [w] {
        if (auto s = w.lock()) s->CloseSelf();
    });
    for (auto& row : v->infos)
        if (row && row->field) row->field->characterLimit = int(abroad2::kMaxInputChars);

    // The pay types; the first open one is chosen.
    m->currToggle = nullptr;  // the toggles of an earlier opening are gone
    if (v->toggleTemplate && v->toggleParent) {
        for (const PayTypeModel& p : m->payTypePage) {
            engine::GameObject* go = engine::Instantiate(v->toggleTemplate, v->toggleParent.get());
            auto* item = go ? go->GetComponent<ToggleItem>() : nullptr;
            // Every toggle is a copy of the same template, so if one copy is unusable the rest
            // would be too, and the loop ends after destroying it.
            if (!item || !item->obj) {
                if (go) engine::Destroy(go);
                engine::Log::Error("Abroad2TrueCashOrderWindow: the toggle template has no ToggleItem with its toggle");
                break;
            }
            const engine::Vector2 size = go->transform()->rectSize();
            const int i = int(toggles_.size());
            // Centres each row of three on the parent. With toggles 200 wide the row takes 3 * 200
            // + 2 * 16 = 632, which puts the centres at -216, 0 and 216. The fourth toggle starts
            // the next row at -216.
            const float rowWidth = kTogglesPerRow * size.x + (kTogglesPerRow - 1) * kToggleGap;
            go->transform()->anchoredPosition = {-rowWidth / 2 + size.x / 2 + float(i % kTogglesPerRow) * (size.x + kToggleGap),
                                                 -float(i / kTogglesPerRow) * (size.y + kToggleGap)};
            item->Init(p);
            item->obj->SetGroup(v->toggleGroup.get());
            // Clears whatever state the template had before the listener is added, so that
            // building the list chooses nothing.
            item->obj->SetIsOnWithoutNotify(false);
            engine::Ref<ToggleItem> ref = item;
            item->obj->onValueChanged.AddListener([self, ref](bool on) {
                if (auto s = self(); s && ref) s->Choose(ref.get(), on);
            });
            toggles_.push_back(item);
        }
    }
    for (auto& t : toggles_) {
        if (!t->isOpen) continue;
        // Switching on without notice bypasses Choose, so no click sounds and no event goes out.
        // The group and currToggle are therefore told by hand, and ShowRows is called below. With
        // no open type, currToggle stays null and all rows are hidden.
        t->obj->SetIsOnWithoutNotify(true);
        if (v->toggleGroup) v->toggleGroup->NotifyToggleOn(t->obj.get(), false);
        if (!m->currToggle) m->currToggle = t;
        break;
    }
    ShowRows();
    v->AutoRelease(Abroad2Manager::toggleChangeEvent.Subscribe({v, [self] {
        if (auto s = self()) s->ShowRows();
    }}));
    // The cash type in the event is ignored, so a reply of another type frees the button as well.
    v->AutoRelease(Abroad2Manager::cashReplyEvent.Subscribe({v, [self](int) {
        if (auto s = self()) s->Release();
    }}));
}

// Runs for the toggle going on and for the one going off, and only the first counts. A choice is
// stored in the manager and announced by toggleChangeEvent, which brings ShowRows.
void Abroad2TrueCashOrderWindow::Choose(ToggleItem* item, bool on) {
    // Toggles going with a closed window or a reset choose nothing.
    if (!on || !isOpen() || !Abroad2Manager::IsInstantiated()) return;
    Abroad2Manager* m = Abroad2Manager::Instance();
    if (!item->isOpen) {
        abroad2::ShowTip(abroad2::Text("abroad61"));
        // A closed type cannot stay chosen: the earlier choice is switched on again, or, if there
        // is none, this toggle goes off without notice.
        if (m->currToggle && m->currToggle->obj) m->currToggle->obj->set_isOn(true);
        else item->obj->SetIsOnWithoutNotify(false);
        return;
    }
    RedPacketSoundManager::Click();
    // Stored before the event goes out, because ShowRows reads the choice from the manager.
    m->currToggle = item;
    Abroad2Manager::toggleChangeEvent.BroadCastEvent();
}

// Asks for the row's own active flag, the one ShowRows sets, so the answer does not depend on its
// parents. A row missing from infos counts as hidden.
bool Abroad2TrueCashOrderWindow::RowShown(int row) const {
    Abroad2TrueCashOrderCtrl* v = view();
    return v && row >= 0 && size_t(row) < v->infos.size() && v->infos[size_t(row)] &&
           v->infos[size_t(row)]->gameObject()->activeSelf();
}

void Abroad2TrueCashOrderWindow::ShowRows() {
    Abroad2TrueCashOrderCtrl* v = view();
    if (!v) return;
    const ToggleItem* t = Abroad2Manager::Instance()->currToggle.get();
    const bool open = t && t->isOpen;
    // The entries must stand in the order of the row indices. Phone and account each appear twice,
    // since the repeated row is shown together with the first.
    const bool shown[kRows] = {open && t->showName,        open && t->showPhone,      open && t->showPhone,
                               open && t->showAccount,     open && t->showAccount,    open && t->showAccountType,
                               open && t->showBankBranch, open && t->showDigit,      open && t->showDocumentId};
    const std::string code = t ? t->phoneCode : "";
    // The country code moves to the account rows when the type asks for no phone. The code "+0" is
    // not displayed there.
    const bool accountCode = open && !t->showPhone && code != "+0";
    float y = 0;
    for (int r = 0; r < kRows && size_t(r) < v->infos.size(); ++r) {
        InputItem* row = v->infos[size_t(r)].get();
        if (!row) continue;
        abroad2::SetActive(row->gameObject(), shown[r]);
        if (r == Phone || r == PhoneAgain) {
            abroad2::SetText(row->code.get(), code);
        } else if (r == Account || r == AccountAgain) {
            abroad2::SetActive(row->code.get(), accountCode);
            abroad2::SetText(row->code.get(), accountCode ? code : "");
        }
        // Hidden rows leave y alone, so they leave no gap.
        if (!shown[r]) continue;
        // The rows asked for, one under the other.
        const float h = row->transform()->rectSize().y;
        // Places the row by its centre. With rows 80 high the first sits at -40, y then moves to
        // -94, and the second sits at -134.
        row->transform()->anchoredPosition = {row->transform()->anchoredPosition.x, y - h / 2};
        y -= h + kRowGap;
    }
}

void Abroad2TrueCashOrderWindow::OnConfirm() {
    if (sending_ || !isOpen()) return;
    RedPacketSoundManager::Click();
    Abroad2TrueCashOrderCtrl* v = view();
    Abroad2Manager* m = Abroad2Manager::Instance();
    const ToggleItem* t = m->currToggle.get();
    if (!v || !m->currCashModel) return;
    if (!t || !t->isOpen) {
        abroad2::ShowTip(abroad2::Text("abroad61"));
        return;
    }
    std::string value[kRows];
    for (int r = 0; r < kRows; ++r) {
        if (!RowShown(r)) continue;  // what is not asked for is not sent
        // The cleaned text lands in value, and the first displayed row that is empty or refused
        // ends the confirmation with a tip.
        switch (abroad2::CleanInput(v->infos[size_t(r)]->text(), value[r])) {
            case abroad2::Input::Ok: break;
            case abroad2::Input::Empty:
            case abroad2::Input::Refused: abroad2::ShowTip(abroad2::Text("abroad62")); return;
        }
    }
    // Compares the cleaned values, and a pair only when both of its rows are displayed.
    if ((RowShown(Phone) && RowShown(PhoneAgain) && value[Phone] != value[PhoneAgain]) ||
        (RowShown(Account) && RowShown(AccountAgain) && value[Account] != value[AccountAgain])) {
        abroad2::ShowTip(abroad2::Text("abroad1"));
        return;
    }
    // Rows that were skipped left their values empty, and they go into the payment that way.
    Pay pay;
    pay.payType = t->id;
    pay.payPlatform = t->name;
    pay.payeeName = value[Name];
    pay.payeePhone = value[Phone];
    pay.account = value[Account];
    pay.payeeAccountType = value[AccountType];
    pay.payeeBankBranch = value[BankBranch];
    pay.checkDigit = value[CheckDigit];
    pay.payeeDocumentId = value[DocumentId];
    // Set before the request goes out, so a second tap returns at the top of this method.
    sending_ = true;
    abroad2::SetInteractable(v->confirmBtn.get(), false);
    std::weak_ptr<WindowBase> w = weak_from_this();
    auto release = [w] {
        if (auto s = std::static_pointer_cast<Abroad2TrueCashOrderWindow>(w.lock())) s->Release();
    };
    // A payment carries the full details and gets release as its callback. The cash request takes
    // only the account from them, and its callback raises cashReplyEvent, which reaches Release
    // through the subscription made on loading.
    if (m->currCashModel->auto_ == 1)
        CGBPayment::sendStatic(m->currCashModel->cashId, pay, release);
    else
        CGBCash::sendStatic(CashType::Cash, pay.account, m->currCashModel->cashId, "", "", "",
                            [] { Abroad2Manager::cashReplyEvent.BroadCastEvent(int(CashType::Cash)); });
}

// Both request paths end here. The view may already be gone, so the button is touched only if it
// is still there, while the flag is cleared either way.
void Abroad2TrueCashOrderWindow::Release() {
    sending_ = false;
    if (Abroad2TrueCashOrderCtrl* v = view()) abroad2::SetInteractable(v->confirmBtn.get(), true);
}

void Abroad2TrueCashOrderWindow::OnClose() {
    WindowBase::OnClose();
    for (auto& t : toggles_) {
        if (!t) continue;
        // Out of the group first: it would switch another one on as they go.
        if (t->obj) {
            // The listeners go before the toggle leaves its group, so nothing that happens while
            // it is taken down can reach Choose.
            t->obj->onValueChanged.RemoveAllListeners();
            t->obj->SetGroup(nullptr);
        }
        engine::Destroy(t->gameObject());
    }
    toggles_.clear();
    // The manager lives on after the window, and its choice would otherwise refer to a destroyed
    // toggle.
    Abroad2Manager::Instance()->currToggle = nullptr;
}

/*
 * Collects the delivery address for the phone prize and sends it as the request that ends step 0.
 * OnLoadSuccess wires the buttons, the length limits and the reply event; OnConfirm checks the
 * fields and sends; Release makes the window usable again. sending_ and the disabled button go
 * together from the send until a PhoneNext reply event.
 */
#include "game/rewards/overseas/Abroad2PhoneOrderWindow.h"

#include "engine/ComponentRegistry.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"
#include "game/rewards/RedPacketSoundManager.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2PhoneOrderCtrl", Abroad2PhoneOrderCtrl, "vesk.uiframework.UICtrlBase", addr,
                                     name, phone, confirmBtn, closeBtn);
UIFRAMEWORK_REGISTER_WINDOW(Abroad2PhoneOrderWindow);

void Abroad2PhoneOrderWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    Abroad2PhoneOrderCtrl* v = view();
    if (!v) return;
    // The handlers hold a weak pointer, so they do not keep the window alive, and one that runs
    // after it is gone does nothing.
    std::weak_ptr<WindowBase> w = weak_from_this();
    auto self = [w] { return std::static_pointer_cast<Abroad2PhoneOrderWindow>(w.lock()); };
    abroad2::OnClick(v->closeBtn.get(), [w] {
        if (auto s = w.lock()) s->CloseSelf();
    });
    if (v->confirmBtn) v->confirmBtn->onClick.AddListener([self] {
        if (auto s = self()) s->OnConfirm();
    });
    for (auto* field : {v->addr.get(), v->name.get(), v->phone.get()})
        if (field) field->characterLimit = int(kMaxChars);
    v->AutoRelease(Abroad2Manager::cashReplyEvent.Subscribe({v, [self](int type) {
        // The event is shared by the cash requests, so replies of another type must not unlock
        // this window.
        if (auto s = self(); s && type == int(CashType::PhoneNext)) s->Release();
    }}));
}

void Abroad2PhoneOrderWindow::OnConfirm() {
    if (sending_ || !isOpen()) return;
    RedPacketSoundManager::Click();
    Abroad2PhoneOrderCtrl* v = view();
    if (!v) return;
    struct Field {
        engine::ui::InputField* input;
        const char* key;
        std::string clean;
    } fields[] = {{v->addr.get(), "abroad6", {}}, {v->name.get(), "abroad7", {}}, {v->phone.get(), "abroad8", {}}};
    // Stops at the first field that fails, in the order address, name, phone: a good address with
    // an empty name shows "abroad7" and sends nothing.
    for (Field& f : fields) {
        if (!f.input || abroad2::CleanInput(f.input->text(), f.clean, kMaxChars) != abroad2::Input::Ok) {
            abroad2::ShowTip(abroad2::Text(f.key));
            return;
        }
    }
    // Set before sending, so a reply raised during the call is not overwritten by a late true.
    sending_ = true;
    abroad2::SetInteractable(v->confirmBtn.get(), false);
    CGBCash::sendStatic(CashType::PhoneNext, "", 0, fields[0].clean, fields[1].clean, fields[2].clean,
                        [] { Abroad2Manager::cashReplyEvent.BroadCastEvent(int(CashType::PhoneNext)); });
}

void Abroad2PhoneOrderWindow::Release() {
    sending_ = false;
    if (Abroad2PhoneOrderCtrl* v = view()) abroad2::SetInteractable(v->confirmBtn.get(), true);
}

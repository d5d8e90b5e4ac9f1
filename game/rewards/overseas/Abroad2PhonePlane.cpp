/*
 * Shows or hides the phone entry and turns a tap into one PhoneDetail request. The subscriptions
 * last from Awake to OnDestroy rather than while the entry is visible, so hiding it does not end
 * them.
 */
#include "game/rewards/overseas/Abroad2PhonePlane.h"

#include "engine/ComponentRegistry.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Ui.h"

ENGINE_REGISTER_COMPONENT(Abroad2PhonePlane, btn);

void Abroad2PhonePlane::Awake() {
    abroad2::OnClick(btn.get(), [this] { OnTap(); });
    // The orders come after the overlay opens (the login's last steps).
    model_ = Abroad2Manager::refreshPhoneModelEvent.Subscribe({this, &Abroad2PhonePlane::Refresh});
    reply_ = Abroad2Manager::cashReplyEvent.Subscribe({this, [this](int type) {
        if (type == int(CashType::PhoneDetail)) sending_ = false;
    }});
    // The order may already be there, in which case no event would come to show the entry.
    Refresh();
}

// The reply handler captures this, so it must be released before the component goes.
void Abroad2PhonePlane::OnDestroy() {
    for (auto* r : {&model_, &reply_})
        if (*r) (*r)->Release();
}

void Abroad2PhonePlane::Refresh() {
    Abroad2Manager* m = Abroad2Manager::Instance();
    abroad2::SetActive(gameObject(), m->phoneModel.has_value() && !m->IsPhoneOfferOver());
}

void Abroad2PhonePlane::OnTap() {
    Abroad2Manager* m = Abroad2Manager::Instance();
    if (sending_ || !m->phoneModel) return;
    // Further taps are ignored until a PhoneDetail reply event clears this.
    sending_ = true;
    CGBCash::sendStatic(CashType::PhoneDetail, "", m->phoneModel->id, "", "", "",
                        [] { Abroad2Manager::cashReplyEvent.BroadCastEvent(int(CashType::PhoneDetail)); });
}

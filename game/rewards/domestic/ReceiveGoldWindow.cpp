/*
 * Shows an amount of gold and credits it when the window closes. The amount travels in the open
 * parameter, and gold() reads it both for the text at load and for the credit at close. OnClose
 * notes where the confirm button stands, lets the base class close, and then passes the credit on
 * as a callback. That callback runs when the flying gold arrives, or at once if there is nothing
 * to fly or nowhere to fly to.
 */
#include "game/rewards/domestic/ReceiveGoldWindow.h"

#include "engine/ComponentRegistry.h"
#include "engine/Text.h"
#include "game/ads/AdManager.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/rewards/RedPacketRedMoveManager.h"
#include "game/rewards/RewardUi.h"
#include "game/rewards/domestic/GoldPlane.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("ReceiveGoldCtrl", ReceiveGoldCtrl, "vesk.uiframework.UICtrlBase", amountText,
                                     confirmBtn, closeBtn, adArea);
UIFRAMEWORK_REGISTER_WINDOW(ReceiveGoldWindow);

using vesk::RedEnvelopeManager;

int ReceiveGoldWindow::gold() const {
    const auto* p = OpenParam<ReceiveGoldParam>();
    return p ? p->gold : 0;
}

void ReceiveGoldWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    ReceiveGoldCtrl* v = view();
    if (!v) return;
    // Both buttons only close the window; the credit hangs on OnClose. The weak pointer lets a
    // click that outlives the window do nothing.
    for (auto* b : {v->confirmBtn.get(), v->closeBtn.get()})
        rewards::OnClick(b, [w = weak_from_this()] {
            if (auto s = w.lock()) s->CloseSelf();
        });
    rewards::SetText(v->amountText.get(), "+" + engine::ToString(gold()) + "<size=40>Gold</size>");
    if (v->adArea) VeskGames::ad::AdManager::Instance()->showNative(v->adArea.get(), 0, 0, "ReceiveGoldWindow", nullptr);
}

void ReceiveGoldWindow::OnClose() {
    ReceiveGoldCtrl* v = view();
    // Read before the base class closes the window, while the button can still be asked for its
    // position.
    const engine::Vector3 from = v && v->confirmBtn ? v->confirmBtn->transform()->position() : engine::Vector3{};
    WindowBase::OnClose();
    VeskGames::ad::AdManager::Instance()->hideNative();
    const int amount = gold();
    // Captures the amount by value, so it does not need the window. The balance is read on
    // landing, which keeps gold earned during the flight, and the sum is made in 64 bits.
    auto land = [amount] { RedEnvelopeManager::SetPlayerGold(int64_t(RedEnvelopeManager::GetPlayerGold()) + amount); };
    GoldPlane* target = GoldPlane::Last();
    if (!target || amount <= 0) {
        land();
        return;
    }
    RedPacketRedMoveManager::Instance()->Move(from, target->GetRedMoveEndTransform(), land, RedPacketMoveType::Gold);
}

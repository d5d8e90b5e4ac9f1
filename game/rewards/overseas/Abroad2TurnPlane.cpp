/*
 * Opens the turn table on a tap, and keeps the badge in step with the manager's count of spins
 * left by polling it in Update.
 */
#include "game/rewards/overseas/Abroad2TurnPlane.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Text.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2TurnTableWindow.h"
#include "game/rewards/overseas/Abroad2Ui.h"

ENGINE_REGISTER_COMPONENT(Abroad2TurnPlane, btn, badge, badgeText);

void Abroad2TurnPlane::Awake() {
    abroad2::OnClick(btn.get(),
                     [] { vesk::uiframework::GameUIManager::GetInstance()->OpenUI<Abroad2TurnTableWindow>(); });
}

void Abroad2TurnPlane::Update() {
    // Written when it changes only: the overlay's idle frame writes nothing.
    const int left = std::max(0, Abroad2Manager::Instance()->surplusTurntableNum);
    // shown_ starts at -1 and left is at least 0, so the first Update writes the badge even when
    // there are no spins.
    if (left == shown_) return;
    shown_ = left;
    abroad2::SetActive(badge.get(), left > 0);
    abroad2::SetText(badgeText.get(), engine::ToString(left));
}

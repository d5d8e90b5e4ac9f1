/*
 * Supplies the gold side of the shared balance panel: the stored gold, its text, the window its
 * buttons open and the event that announces a change, and mirrors the running count in whole
 * numbers. Enabled panels stand in a list, newest last, which the manager searches from the end to
 * aim flying gold.
 */
#include "game/rewards/overseas/Abroad2CoinPlane.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Text.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/net/CGBase.h"
#include "game/net/messages/GCLogin.h"
#include "game/rewards/overseas/Abroad2CoinCashWindow.h"

ENGINE_REGISTER_COMPONENT(Abroad2CoinPlane, allObj, moneyNum, showBtn, show2Btn);

void Abroad2CoinPlane::Awake() {
    OnEnable();
    Abroad2BalancePlane::Awake();
    isInit = true;
}

void Abroad2CoinPlane::OnEnable() {
    // Taken out before it is added, so a panel enabled again, as Awake does by calling OnEnable
    // itself, stands once and last; dead references go with it.
    std::erase_if(InstanceList, [this](const engine::Ref<Abroad2CoinPlane>& r) { return !r || r.get() == this; });
    InstanceList.push_back(this);
}

void Abroad2CoinPlane::OnDisable() {
    std::erase_if(InstanceList, [this](const engine::Ref<Abroad2CoinPlane>& r) { return !r || r.get() == this; });
}

double Abroad2CoinPlane::Stored() const { return vesk::CGBase::GetPlayerGold(); }

std::string Abroad2CoinPlane::Text(double value) const {
    // While counting, 12.7 shows as 12, so a rising count shows no unit before it is reached; at
    // rest the value is rounded.
    return engine::ToString(int64_t(count_.running ? std::floor(value) : std::llround(value)));
}

void Abroad2CoinPlane::OpenOffers() const { vesk::uiframework::GameUIManager::GetInstance()->OpenUI<Abroad2CoinCashWindow>(); }

vesk::uiframework::FEvent<>& Abroad2CoinPlane::Changed() const { return vesk::GCLogin::goldChangeEvent; }

void Abroad2CoinPlane::Counted() {
    currGold = int64_t(std::llround(count_.shown));
    endGold = int64_t(std::llround(count_.end));
    avgAddGold = count_.rate;
    isStartRefreshGoldAnim = count_.running;
}

/*
 * Feeds the shared balance panel with the player's money: where the value is read, how it is
 * written, which event reports a change and which window its buttons open. Awake lists the panel,
 * lets the base set itself up, then draws once and subscribes to later login data. InstanceList is
 * shared by the panels and kept in the order they were enabled.
 */
#include "game/rewards/overseas/Abroad2MoneyPlane.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/net/CGBase.h"
#include "game/net/messages/GCLogin.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2MoneyCashWindow.h"

ENGINE_REGISTER_COMPONENT(Abroad2MoneyPlane, allObj, moneyNum, showBtn, show2Btn, icon);

void Abroad2MoneyPlane::Awake() {
    OnEnable();
    Abroad2BalancePlane::Awake();
    OnLogin();
    login_ = Abroad2Manager::loginDataEvent.Subscribe({this, &Abroad2MoneyPlane::OnLogin});
    isInit = true;
}

// Awake calls this too, so the search keeps a panel from being listed twice. Disabling and
// enabling again moves it to the end.
void Abroad2MoneyPlane::OnEnable() {
    if (std::none_of(InstanceList.begin(), InstanceList.end(),
                     [this](const engine::Ref<Abroad2MoneyPlane>& r) { return r.get() == this; }))
        InstanceList.push_back(this);
}

void Abroad2MoneyPlane::OnDisable() {
    // Also drops references that have become null, so readers of the list do not meet them later.
    std::erase_if(InstanceList, [this](const engine::Ref<Abroad2MoneyPlane>& r) { return !r || r.get() == this; });
}

void Abroad2MoneyPlane::OnDestroy() {
    Abroad2BalancePlane::OnDestroy();
    if (login_) login_->Release();
    login_.reset();
}

void Abroad2MoneyPlane::OnLogin() {
    // With no sprite for the country the icon keeps the one it has.
    if (icon)
        if (auto sprite = Abroad2Manager::Instance()->getMoneyIconInCountriesByLanguage()) icon->sprite = sprite;
    Show();
}

double Abroad2MoneyPlane::Stored() const { return vesk::CGBase::GetPlayerMoney(); }

std::string Abroad2MoneyPlane::Text(double value) const { return Abroad2Manager::Instance()->CurrencyText(value); }

void Abroad2MoneyPlane::OpenOffers() const {
    vesk::uiframework::GameUIManager::GetInstance()->OpenUI<Abroad2MoneyCashWindow>();
}

vesk::uiframework::FEvent<>& Abroad2MoneyPlane::Changed() const { return vesk::GCLogin::moneyChangeEvent; }

// Copies the base's running count into the public fields, which hold the values of the last call.
void Abroad2MoneyPlane::Counted() {
    currMoney = count_.shown;
    endMoney = count_.end;
    avgAddMoney = count_.rate;
    isStartRefreshMoneyAnim = count_.running;
}

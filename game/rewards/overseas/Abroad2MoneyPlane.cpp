#include "game/rewards/overseas/Abroad2MoneyPlane.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/net/CGBase.h"
#include "game/net/messages/GCLogin.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2MoneyCashWindow.h"

ENGINE_REGISTER_COMPONENT(Abroad2MoneyPlane, allObj, moneyNum, showBtn, show2Btn, icon);

namespace {
void Leave(std::vector<engine::Ref<Abroad2MoneyPlane>>& list, Abroad2MoneyPlane* p) {
    std::erase_if(list, [p](const engine::Ref<Abroad2MoneyPlane>& r) { return !r || r.get() == p; });
}
void OpenOffers() { vesk::uiframework::GameUIManager::GetInstance()->OpenUI<Abroad2MoneyCashWindow>(); }
}  // namespace

void Abroad2MoneyPlane::Awake() {
    InstanceList.push_back(this);
    abroad2::SetText(moneyNum.get(), "");
    abroad2::SetActive(allObj.get(), true);
    count_.shown = count_.end = vesk::CGBase::GetPlayerMoney();
    OnLogin();
    subscription_ = vesk::GCLogin::moneyChangeEvent.Subscribe({this, &Abroad2MoneyPlane::OnMoneyChange});
    login_ = Abroad2Manager::loginDataEvent.Subscribe({this, &Abroad2MoneyPlane::OnLogin});
    abroad2::OnClick(showBtn.get(), OpenOffers);
    abroad2::OnClick(show2Btn.get(), OpenOffers);
    isInit = true;
}

void Abroad2MoneyPlane::OnEnable() {
    if (std::none_of(InstanceList.begin(), InstanceList.end(),
                     [this](const engine::Ref<Abroad2MoneyPlane>& r) { return r.get() == this; }))
        InstanceList.push_back(this);
}

void Abroad2MoneyPlane::OnDisable() { Leave(InstanceList, this); }

void Abroad2MoneyPlane::OnDestroy() {
    for (auto* s : {&subscription_, &login_})
        if (*s) (*s)->Release();
    subscription_.reset();
    login_.reset();
}

void Abroad2MoneyPlane::OnLogin() {
    if (icon)
        if (auto sprite = Abroad2Manager::Instance()->getMoneyIconInCountriesByLanguage()) icon->sprite = sprite;
    Show();
}

void Abroad2MoneyPlane::OnMoneyChange() {
    count_.To(vesk::CGBase::GetPlayerMoney());
    endMoney = count_.end;
    avgAddMoney = count_.rate;
    isStartRefreshMoneyAnim = count_.running;
    if (!count_.running) Show();
}

void Abroad2MoneyPlane::Update() {
    if (!count_.running) return;
    count_.Step(engine::Time::deltaTime);
    isStartRefreshMoneyAnim = count_.running;
    Show();
}

void Abroad2MoneyPlane::Show() {
    currMoney = count_.shown;
    abroad2::SetText(moneyNum.get(), Abroad2Manager::Instance()->CurrencyText(currMoney));
}

#include "game/rewards/overseas/Abroad2CoinPlane.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/net/CGBase.h"
#include "game/net/messages/GCLogin.h"
#include "game/rewards/overseas/Abroad2CoinCashWindow.h"

ENGINE_REGISTER_COMPONENT(Abroad2CoinPlane, allObj, moneyNum, showBtn, show2Btn);

namespace {
void Join(std::vector<engine::Ref<Abroad2CoinPlane>>& list, Abroad2CoinPlane* p) {
    std::erase_if(list, [p](const engine::Ref<Abroad2CoinPlane>& r) { return !r || r.get() == p; });
    list.push_back(p);
}
void OpenOffers() { vesk::uiframework::GameUIManager::GetInstance()->OpenUI<Abroad2CoinCashWindow>(); }
}  // namespace

void Abroad2CoinPlane::Awake() {
    Join(InstanceList, this);
    abroad2::SetText(moneyNum.get(), "");
    abroad2::SetActive(allObj.get(), true);
    count_.shown = count_.end = vesk::CGBase::GetPlayerGold();
    Show();
    subscription_ = vesk::GCLogin::goldChangeEvent.Subscribe({this, &Abroad2CoinPlane::OnGoldChange});
    abroad2::OnClick(showBtn.get(), OpenOffers);
    abroad2::OnClick(show2Btn.get(), OpenOffers);
    isInit = true;
}

void Abroad2CoinPlane::OnEnable() { Join(InstanceList, this); }

void Abroad2CoinPlane::OnDisable() {
    std::erase_if(InstanceList, [this](const engine::Ref<Abroad2CoinPlane>& r) { return !r || r.get() == this; });
}

void Abroad2CoinPlane::OnDestroy() {
    if (subscription_) subscription_->Release();
    subscription_.reset();
}

void Abroad2CoinPlane::OnGoldChange() {
    count_.To(vesk::CGBase::GetPlayerGold());
    endGold = int64_t(count_.end);
    avgAddGold = count_.rate;
    isStartRefreshGoldAnim = count_.running;
    if (!count_.running) Show();
}

void Abroad2CoinPlane::Update() {
    if (!count_.running) return;
    count_.Step(engine::Time::deltaTime);
    isStartRefreshGoldAnim = count_.running;
    Show();
}

void Abroad2CoinPlane::Show() {
    currGold = int64_t(std::floor(count_.shown));
    if (!count_.running) currGold = int64_t(std::llround(count_.shown));
    abroad2::SetText(moneyNum.get(), engine::ToString(currGold));
}

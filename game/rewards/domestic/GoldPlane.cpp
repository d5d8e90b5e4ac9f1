/*
 * Shows the stored gold on a panel and offers that panel as the target for flying gold. Awake
 * lists the panel, hides its content and subscribes to gold changes; Init, run once the login is
 * through, reveals it if the configuration allows. InstanceList is shared by the panels, and its
 * last live entry receives the flights.
 */
#include "game/rewards/domestic/GoldPlane.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Text.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/net/CGBase.h"
#include "game/rewards/RedPacketRedMoveManager.h"
#include "game/rewards/RewardUi.h"
#include "game/rewards/domestic/GoldInfoWindow.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"

ENGINE_REGISTER_COMPONENT(GoldPlane, allObj, moneyNum, showBtn, show2Btn);

using vesk::RedEnvelopeManager;

namespace {
// Drops references whose panel is gone, so that back() in Last is a live one.
void Prune() {
    std::erase_if(GoldPlane::InstanceList, [](const engine::Ref<GoldPlane>& r) { return !r; });
}
}  // namespace

GoldPlane* GoldPlane::Last() {
    Prune();
    return InstanceList.empty() ? nullptr : InstanceList.back().get();
}

void GoldPlane::Awake() {
    Prune();
    InstanceList.push_back(this);
    // The fly-in's target: the last panel made.
    RedPacketRedMoveManager::goldPanel = [] {
        // Looked up on each call and without capturing this, so the target stays right after this
        // panel is destroyed.
        GoldPlane* last = Last();
        return last ? last->GetRedMoveEndTransform() : nullptr;
    };
    rewards::SetText(moneyNum.get(), "");
    rewards::SetActive(allObj.get(), false);
    subscription_ = RedEnvelopeManager::goldChange.Subscribe({this, &GoldPlane::RefreshMoney});
    rewards::OnClick(showBtn.get(), [this] { OpenDetails(); });
    rewards::OnClick(show2Btn.get(), [this] { OpenDetails(); });
}

void GoldPlane::OnEnable() {
    // Covers a panel enabled after the login has already succeeded.
    if (RedEnvelopeManager::IsInstantiated() && RedEnvelopeManager::Instance()->isLoginSuccess) Init();
}

void GoldPlane::OnDestroy() {
    // Removes this panel by identity along with dead references, so Last falls back to the panel
    // made before it.
    std::erase_if(InstanceList, [this](const engine::Ref<GoldPlane>& r) { return !r || r.get() == this; });
    subscription_.reset();
}

void GoldPlane::Init() {
    // Later calls change nothing, so the visibility set the first time is kept.
    if (isInit) return;
    isInit = true;
    // Without a manager there is no configuration to ask, and the panel counts as enabled.
    const bool enabled = !RedEnvelopeManager::IsInstantiated() ||
                         RedEnvelopeManager::Instance()->redPacketConfig.abroad_isGoldPlaneEnable;
    rewards::SetActive(allObj.get(), enabled);
    RefreshMoney();
}

void GoldPlane::RefreshMoney() { rewards::SetText(moneyNum.get(), engine::ToString(vesk::CGBase::GetPlayerGold())); }

engine::Transform* GoldPlane::GetRedMoveEndTransform() {
    // Without a show button the gold flies to the panel itself.
    return showBtn ? showBtn->transform() : transform();
}

void GoldPlane::OpenDetails() {
    RedEnvelopeManager::TrackPlayerEvent("clickGoldPlane");
    vesk::uiframework::GameUIManager::GetInstance()->OpenUI<GoldInfoWindow>();
}

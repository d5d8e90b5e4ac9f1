#include "game/puzzle/windows/GainPropWindow.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/i18n/Localization.h"
#include "game/net/messages/b/CGGainProp.h"
#include "game/net/messages/b/GCGainProp.h"
#include "game/puzzle/windows/GainPropData.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PuzzleADManager.h"
#include "game/puzzle/PuzzleTips.h"
#include "game/puzzle/sound/SoundMan.h"
#include "game/rewards/overseas/Abroad2Manager.h"

ENGINE_REGISTER_COMPONENT_DERIVED(GainPropWindow, UIWindowBase, prop, hint, coin, ad, shop, serverGold);

void GainPropWindow::InitView(std::shared_ptr<UIEventData> _data) {
    auto data = std::dynamic_pointer_cast<GainPropData>(_data);
    if (!data) {
        engine::Log::Error("GainPropWindow: shown without a GainPropData");
        return;
    }
    type = data->type;
    count = data->coin;
    const PropInfo* info = FindPropInfo(type);
    if (!info) engine::Log::Error(engine::Concat("GainPropWindow: ", PrefsTypeName(type), " is not a prop"));
    id = info ? info->shopId : -1;
    if (prop && info) prop->sprite = engine::ui::Sprite::Load(info->icon);
    if (hint) hint->text = info ? Localization::Instance()->GetLable(info->labelKey, 0) : "";
    // Only a hint: the purchase itself is judged by the gold the server keeps.
    if (shop) shop->interactable = GameManager::Instance()->coinCount() >= count;
    if (coin) coin->text = engine::ToString(count);
    if (serverGold) serverGold->text = engine::ToString(vesk::CGBase::GetPlayerGold());
    videoPending_ = false;
}

void GainPropWindow::InitBtn() {
    UIWindowBase::InitBtn();
    if (ad) ad->onClick.AddListener([this] { AdButton(); });
    if (shop) shop->onClick.AddListener([this] { ShopButton(); });
}

void GainPropWindow::AdButton() {
    // One video, one prop: a second press before it closes asks for nothing.
    if (videoPending_) return;
    SoundMan::PlayEffect("按钮");
    const PrefsType granted = type;
    videoPending_ = true;
    engine::Ref<GainPropWindow> self = this;
    PuzzleADManager::Instance()->ShowRewardVideo(
        "GianProp",
        [self, granted] {
            GameManager::Instance()->AddOrSubCount(granted, 1);
            if (self) self->CloseWindow();
        },
        true,
        // Paid or not (left early, failed, none at hand): the button works again.
        [self] {
            if (self) self->videoPending_ = false;
        });
}

void GainPropWindow::ShopButton() {
    // One tap, one purchase: the next waits for this one's answer or failure.
    if (buying_) return;
    SoundMan::PlayEffect("按钮");
    if (vesk::CGBase::GetPlayerGold() < count) {
        ShowPuzzleTip("goldLimit");
        CloseWindow();
        return;
    }
    SoundMan::PlayEffect("get_coins");
    buying_ = true;
    const PrefsType bought = type;
    // The server has taken the gold once it answers: the prop is granted
    // even when the window went with its scene meanwhile.
    engine::Ref<GainPropWindow> self = this;
    CGGainProp(id)
        .SendBMessage(5000)
        .AddBMessageEvent([self, bought](vesk::GCBase* answer) {
            if (self) self->buying_ = false;
            auto* reply = dynamic_cast<GCGainProp*>(answer);
            if (!reply) {
                engine::Log::Error("GainPropWindow: the shop answered with something other than a GCGainProp");
                return;
            }
            // The server's balance either way: a refusal means the mirror
            // held more than the server, and would offer the same purchase
            // again at every tap.
            if (reply->result) GameManager::Instance()->AddOrSubCount(bought, 1);
            Abroad2Manager::Instance()->refreshGold(reply->currentGold);
            if (!reply->result) ShowPuzzleTip("goldLimit");
            if (self) self->CloseWindow();
        })
        .AddErrorAction([self] {
            // The player may simply try again: the window stays, and says so.
            if (self) self->buying_ = false;
            engine::Log::Info("发送失败");
            ShowPuzzleTip("NetworkError");
        });
}

void GainPropWindow::OnHide() {
    if (GameManager::IsInstantiated()) GameManager::Instance()->isAD = false;
}

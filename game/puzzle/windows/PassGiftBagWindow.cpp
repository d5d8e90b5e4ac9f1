#include "game/puzzle/windows/PassGiftBagWindow.h"

#include <algorithm>
#include <exception>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"
#include "game/i18n/GameLanguageLocalizationManager.h"
#include "game/net/messages/b/CGReceiveReward.h"
#include "game/net/messages/b/GCReceiveReward.h"
#include "game/platform/GamePlugin.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/PuzzleADManager.h"
#include "game/puzzle/PuzzleTips.h"
#include "game/puzzle/sound/SoundMan.h"
#include "game/rewards/Abroad2RedMoveManager.h"
#include "game/net/CGBase.h"
#include "game/rewards/overseas/Abroad2Manager.h"

ENGINE_REGISTER_COMPONENT_DERIVED(PassGiftBagWindow, UIWindowBase, percent, target, coin, ad, len, light, top,
                                  noClaim);

namespace {
// No gift left: the HUD's gift icon stops asking for attention.
void PauseGiftWiggle() {
    if (PropPanel::IsInstantiated()) PropPanel::Instance()->sequence.Pause();
}
}  // namespace

void PassGiftBagWindow::InitView(std::shared_ptr<UIEventData> _data) {
    auto data = std::dynamic_pointer_cast<PassGiftBagData>(_data);
    if (!data) {
        engine::Log::Error("PassGiftBagWindow: shown without a PassGiftBagData");
        return;
    }
    GameManager* g = GameManager::Instance();
    if (g->level() == 1) isOpen = false;
    if (!isOpen) {
        if (VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig()->showComment == g->level()) {
            // A host without the prompt must not take the gift window down with it.
            try {
                VeskGames::Utils::GamePlugin::showCommentPrompt();
            } catch (const std::exception& e) {
                engine::Log::Warning(engine::Concat("showCommentPrompt: ", e.what()));
            }
        }
        isOpen = true;
    }
    if (top) top->SetActive(g->isInit);
    if (noClaim) noClaim->SetActive(!g->isInit);
    level = data->level;
    giftLevel = data->giftLevel;
    isPlaying = data->isPlaying;
    isClose = false;
    // A claim still on its way keeps the button busy; anything else is over.
    if (!videoEarned_) claiming_ = false;

    if (percent) percent->text = engine::Concat(level, "/", giftLevel);
    if (target)
        target->text = GameLanguage::GameLanguageLocalizationManager::Instance()->GetString(
            "GiftPassHint", engine::ToString(giftLevel));
    if (coin) coin->text = "????";

    if (len && len->parent()) MaxLen = len->parent()->rectSize().x;
    if (light && !lightTween_.IsActive())
        lightTween_ = engine::DOLocalRotate(light.get(), {0, 0, -4}, 0.2f, engine::RotateMode::FastBeyond360)
                          .SetRelative()
                          .SetLoops(-1, engine::LoopType::Restart)
                          .SetLink(this);
    if (len) {
        const float h = len->sizeDelta.y;
        len->sizeDelta = {64, h};
        const float share = giftLevel > 0 ? std::min(float(level) / float(giftLevel), 1.0f) : 1.0f;
        engine::DOSizeDelta(len.get(), {share * (MaxLen - 64) + 64, h}, 0.6f);
    }
    SetAdStatus();
}

void PassGiftBagWindow::SetAdStatus() {
    isGift = giftLevel < GameManager::Instance()->level();
    if (ad) ad->interactable = isGift;
}

engine::ui::Button* PassGiftBagWindow::DefaultButton() {
    if (top && top->activeSelf() && ad && ad->interactable) return ad.get();
    if (noClaim && noClaim->activeSelf())
        if (auto* ok = noClaim->GetComponent<engine::ui::Button>()) return ok;
    return UIWindowBase::DefaultButton();
}

void PassGiftBagWindow::InitBtn() {
    UIWindowBase::InitBtn();
    if (ad) ad->onClick.AddListener([this] { Claim(); });
}

void PassGiftBagWindow::Claim() {
    if (!GameManager::Instance()->isInit) {
        CloseWindow();
        return;
    }
    if (claiming_) return;
    claiming_ = true;
    SoundMan::PlayEffect("按钮");
    // A video already watched for a claim that failed on its way is not
    // asked for again.
    if (videoEarned_) {
        SendClaim();
        return;
    }
    // The video first: the server pays the gift only for a video watched to
    // its end, as every other video-gated grant.
    engine::Ref<PassGiftBagWindow> self = this;
    PuzzleADManager::Instance()->ShowRewardVideo(
        "GamePass",
        [self] {
            if (!self) return;
            self->videoEarned_ = true;
            self->SendClaim();
        },
        true,
        [self] {
            // Left early, failed or none at hand: nothing is claimed.
            if (self && !self->videoEarned_) self->claiming_ = false;
        });
}

void PassGiftBagWindow::SendClaim() {
    Abroad2Manager* abroad = Abroad2Manager::Instance();
    _rewardType = abroad->currType;
    abroad->currType = RewardType::Coin;
    engine::Ref<PassGiftBagWindow> self = this;
    CGReceiveReward(int(RewardType::Coin), level)
        .SendBMessage(5000)
        .AddBMessageEvent([self](vesk::GCBase* reply) {
            if (self) self->ReceiveReward(reply);
        })
        .AddErrorAction([self] {
            // Failed or refused (a notice shows its own text): the gift level
            // stays, and the next press claims again without a video.
            ShowPuzzleTip("NetworkError");
            if (!self) return;
            self->claiming_ = false;
            Abroad2Manager::Instance()->currType = self->_rewardType;
        });
}

void PassGiftBagWindow::ReceiveReward(vesk::GCBase* reply) {
    auto* answer = dynamic_cast<GCReceiveReward*>(reply);
    if (!answer) {
        engine::Log::Error("PassGiftBagWindow: the answer is not a GCReceiveReward");
        claiming_ = false;
        return;
    }
    videoEarned_ = false;
    Abroad2Manager* abroad = Abroad2Manager::Instance();
    // The gold kept for either economy's manager.
    const int gained = answer->currentGold - vesk::CGBase::GetPlayerGold();
    abroad->currType = _rewardType;
    if (answer->bonusNum <= 0 && gained <= 0) {
        // The server has paid every gift up to these passed levels already
        // (a claim of an earlier run): the gift level catches up with it.
        engine::Log::Info(engine::Concat("PassGiftBagWindow: the gift of ", level, " passed levels was paid before"));
        claiming_ = false;
        giftLevel = std::max(giftLevel, level + 1);
        GameManager::Instance()->SetCount(PrefsType::giftLevel, giftLevel);
        abroad->gcLogin.SetCurrentGold(answer->currentGold, true, false);
        PauseGiftWiggle();
        CloseWindow();
        return;
    }
    SetAdStatus();
    GiftPaid(answer->bonusNum > 0 ? int(answer->bonusNum) : gained, answer->currentGold);
}

void PassGiftBagWindow::GiftPaid(int gained, int currentGold) {
    if (coin) coin->text = engine::ToString(gained);
    ++giftLevel;
    GameManager::Instance()->SetCount(PrefsType::giftLevel, giftLevel);
    if (level < giftLevel && ad) ad->interactable = false;
    Abroad2RedMoveManager* fly = Abroad2RedMoveManager::Instance();
    if (ad) fly->startPosition = ad->transform()->position();
    engine::Ref<PassGiftBagWindow> self = this;
    fly->AddGold([self, currentGold] {
        if (self) self->FlyInEnded(currentGold);
    });
}

void PassGiftBagWindow::FlyInEnded(int currentGold) {
    claiming_ = false;
    Abroad2Manager::Instance()->gcLogin.SetCurrentGold(currentGold, true, false);
    if (level < giftLevel) {
        PauseGiftWiggle();
        CloseWindow();
        return;
    }
    if (WindowContent) {
        engine::Transform* content = WindowContent.get();
        engine::DOScale(content, {0.3f, 0.3f, 1}, 0.2f).OnComplete([content = engine::Ref<engine::Transform>(content)] {
            if (content) engine::DOScale(content.get(), 1.0f, 0.2f);
        });
    }
    InitView(std::make_shared<PassGiftBagData>(level, giftLevel, isPlaying));
}

void PassGiftBagWindow::OnHide() {
    if (!isPlaying && !isClose) {
        // The controller's intro also retires one left over from a previous level.
        GameManager::Instance()->StartIntro();
        isClose = true;
    }
    isPlaying = false;
    if (PropPanel::IsInstantiated() && PropPanel::Instance()->gameObject()->activeInHierarchy())
        PropPanel::Instance()->setLenth();
}

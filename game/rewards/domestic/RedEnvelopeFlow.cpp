// RedEnvelopeManager: the envelope cycle (check, offer, open, close), the
// panels' animations and the back key over them.
#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/GameUtils.h"
#include "game/net/messages/CGCash.h"
#include "game/net/messages/CGLookAd.h"
#include "game/net/messages/GCLookAd.h"
#include "game/rewards/RewardText.h"
#include "game/rewards/RewardUi.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"

namespace vesk {

using engine::PlayerPrefs;
using VeskGames::Utils::GameUtils;

namespace {

constexpr int64_t kOpenPressMs = 1000;  // presses of the open button closer than this are one
constexpr int64_t kUnansweredMs = 5000;  // an open request older than this without reply is lost

int64_t Now() { return GameUtils::CurrentTimeMillis(); }

// Seconds since `t`; never is longer ago than anything.
bool MoreThan(const std::optional<int64_t>& t, double seconds) {
    // With 30 seconds, a gap of 30000 ms is still too short and 30001 ms is enough.
    return !t || double(Now() - *t) > seconds * 1000;
}

const char* kFirstEnvelopeText =
    "<size=84><color=#F7E5CF>恭喜!\n\n</color></size><size=50><color=#F7E5CF>你获得<size=58><color=#FFF000><b>新手专属红包!"
    "</b></color></size>\n点击立即领取</color></size>";

}  // namespace

// --- check ---

void RedEnvelopeManager::CheckRedPacket(std::function<void()> onOpen, std::function<void()> onClose) {
    // Before Init has completed, the check ends here and both callbacks are dropped.
    if (!isInit) return;
    if (debugOn) DebugLog("CheckRedEnvelope");
    // Kept as one-shots for SetMask, which runs them when the mask next goes on or off. They stay
    // stored if this check shows nothing, until the mask changes or the next check replaces them.
    checkRedPacketOpenAction = std::move(onOpen);
    checkRedPacketCloseAction = std::move(onClose);
    // An envelope already granted needs no new request. The player is just reminded of it, by the
    // full panel or by the badge, with at least getRedPacketWaitInterval seconds since the last
    // reminder or request.
    if (isHaveRedCash) {
        if (!MoreThan(currRedTriggerTimer, redPacketConfig.getRedPacketWaitInterval)) return;
        if (redPacketConfig.isForceOpenRed) ShowWaitOpen();
        else ShowBadge();
        currRedTriggerTimer = Now();
        return;
    }
    if (LastCashADTime && double(Now() - *LastCashADTime) < double(currRedPacketInterval) * 1000) return;
    // The interval normally runs from the request. With isADSuccessCountTime it runs from the
    // opening instead, and CashHandle sets the clock.
    if (!redPacketConfig.isADSuccessCountTime) LastCashADTime = Now();
    currRedTriggerTimer = Now();
    engine::Ref<RedEnvelopeManager> self = this;
    // The reply can come after the manager is gone, so the callback holds a Ref and checks it
    // before use.
    CGLookAd(-1).SendMessage(5000).AddMessageEvent([self](GCBase* reply) {
        if (self) self->LookAdHandle(reply);
    });
}

void RedEnvelopeManager::LookAdHandle(GCBase* reply) {
    // A null reply or one of another type gives null here and changes nothing.
    auto* look = dynamic_cast<GCLookAd*>(reply);
    if (!look) return;
    isHaveRedCash = look->hasRedPacket;
    if (isHaveRedCash) {
        if (!redPacketConfig.isADSuccessCountTime) currRedPacketInterval = redPacketConfig.getRedPacketSuccessInterval;
        ShowWaitOpen();
    } else {
        currRedPacketInterval = redPacketConfig.getRedPacketFailInterval;
    }
    // Comes last because it overrides both intervals chosen above: below a balance of 0.5 the
    // first-packet interval applies, whether or not an envelope was granted.
    if (playerMoney < 0.5) currRedPacketInterval = redPacketConfig.firstRedPacketInterval;
}

// --- the unopened envelope ---

void RedEnvelopeManager::GetADHandler() { ShowWaitOpen(); }

// Raises the mask before the panel, so the open callbacks run first. It can be called while the
// panel is already up: the mask then stays as it is, and the pop-in and the close button's delay
// start again.
void RedEnvelopeManager::ShowWaitOpen() {
    SetMask(true);
    RefreshWaitOpenTexts();
    waitOpenShowing_ = true;
    PopIn(waitOpen.get());
    if (waitOpenClose) {
        waitOpenClose->gameObject()->SetActive(false);
        // A countdown left from an earlier showing would bring the close button up too early, so
        // it is stopped before the new one starts.
        if (closeLaterRunning_) StopCoroutine(closeLater_);
        closeLaterRunning_ = true;
        closeLater_ = StartCoroutine(ShowCloseLater(waitOpenClose->gameObject()));
    }
    // The opened-envelope panel goes at once, without its shrink and without touching the mask,
    // since the mask now serves this panel.
    haveOpenShowing_ = false;
    rewards::SetActive(haveOpen.get(), false);
    wobble_.Play();
    RefreshState();
    if (redPacketListener) redPacketListener->onShowWaitOpen();
}

engine::Routine RedEnvelopeManager::ShowCloseLater(engine::Ref<engine::GameObject> close) {
    // Waits in real time, so a paused or slowed game does not hold the close button back.
    co_await engine::WaitForSecondsRealtime{closeBtnShowDelay};
    closeLaterRunning_ = false;
    // The panel may have been closed or replaced during the wait. BackPressed looks at this button
    // too, so showing it also lets the back key close the envelope.
    if (close && waitOpenShowing_) close->SetActive(true);
}

void RedEnvelopeManager::RefreshWaitOpenTexts() {
    if (isAbroad) {
        rewards::SetActive(abroadWaitOpenTitle.get(), true);
        rewards::SetText(abroadWaitOpenTitle.get(), rewards::Text("gongxi"));
        rewards::SetText(waitOpenDesc.get(), rewards::Text("receivedreward") + "\n" + rewards::Text("watchvideo"));
        return;
    }
    rewards::SetActive(abroadWaitOpenTitle.get(), false);
    // The count comes from CashHandle, which raises it with each envelope opened; until the first
    // one the newcomer text is shown.
    rewards::SetText(waitOpenDesc.get(), GetHaveReceivedPacketNum() > 0 ? "恭喜发财,大吉大利" : kFirstEnvelopeText);
}

void RedEnvelopeManager::OnWaitOpenClick() {
    const int64_t now = Now();
    if (lastWaitOpenClickTime && now - *lastWaitOpenClickTime < kOpenPressMs) return;
    lastWaitOpenClickTime = now;
    // A request counts as answered when the newest reply is not older than the newest request. A
    // request at 10000 ms with a reply at 10300 ms is answered; without a reply, a press at 14000
    // ms is ignored and one at 15001 ms sends again.
    const bool answered = lastReceiveRedTime && lastRequestRedTime && *lastReceiveRedTime >= *lastRequestRedTime;
    if (lastRequestRedTime && !answered) {
        // Still on its way: one request at a time. Lost (no reply in 5 s):
        // sent again, without a second video.
        if (now - *lastRequestRedTime <= kUnansweredMs) return;
        PlayerPrefs::SetInt("RedPacketCloseCount", 0);
        OpenRedPacket();
        return;
    }
    // No request is pending, so the listener decides what comes before the opening. Nothing is
    // sent from here; the request itself goes out in OpenRedPacket.
    if (redPacketListener) redPacketListener->onOpen();
}

// --- open ---

void RedEnvelopeManager::OpenRedPacket() {
    // Opening breaks the run of closes that CloseRedEnvelope counts, so that count stands for
    // closes in a row.
    PlayerPrefs::SetInt("RedPacketCloseCount", 0);
    engine::Ref<RedEnvelopeManager> self = this;
    CGCash().SendMessage(5000).AddMessageEvent([self](GCBase* reply) {
        if (self) self->CashHandle(reply);
    });
    // Marks the request as pending for OnWaitOpenClick until CashHandle stamps a reply at or after
    // this time.
    lastRequestRedTime = Now();
}

// Works in a fixed order: counters, the cleaned copy of the reply, the next interval, the balance,
// then the panel. ShowHaveOpen reads the stored balance, so a balance applied here must be in
// place before it runs.
void RedEnvelopeManager::CashHandle(GCBase* reply) {
    auto* cash = dynamic_cast<GCCash*>(reply);
    if (!cash) return;
    // 1, 2
    PlayerPrefs::SetInt("RedPacketOpenAllCount", PlayerPrefs::GetInt("RedPacketOpenAllCount", 0) + 1);
    int opened = PlayerPrefs::GetInt("RedPacketOpenCount", 0);
    // -1 means the event has been raised, and counting stops for good. With redPacketOpenEventNum
    // at 3 the first two envelopes store 1 and 2, the third stores -1 and tells the listener, and
    // later ones skip this block.
    if (opened != -1) {
        opened += 1;
        if (opened == redPacketConfig.redPacketOpenEventNum) {
            DebugLog(engine::Concat("红包领取累计达", opened, "次 触发事件"));
            PlayerPrefs::SetInt("RedPacketOpenCount", -1);
            if (redPacketListener) redPacketListener->onRedPacketOpenCount();
        } else {
            PlayerPrefs::SetInt("RedPacketOpenCount", opened);
        }
    }
    // 3
    lastReceiveRedTime = Now();
    // Tells CloseRedEnvelope that a fresh amount is waiting for its effect. The balance view uses
    // the same panel and does not set this flag.
    isHaveGetRedPacket = true;
    gcCash = *cash;
    double amount = cash->redMoney;
    if (!UsableMoney(amount)) {
        engine::Log::Error(engine::Concat("GCCash: redMoney ", amount, " is no amount; shown as 0"));
        amount = 0;
        // Cleaned in the kept copy as well, because PlayAmountEffect takes its text from there and
        // not from the local amount.
        gcCash->redMoney = 0;
    }
    if (!cash->hasSumCash || !UsableMoney(cash->sumCash)) {
        // The effect's end stores nothing it was not sent.
        if (cash->hasSumCash) engine::Log::Error(engine::Concat("GCCash: sumCash ", cash->sumCash, " refused"));
        // Clearing the flag keeps the stored balance in both places that would write a new one:
        // ApplyBalance below and the end of the effect.
        gcCash->hasSumCash = false;
    }
    // 4
    if (redPacketConfig.isADSuccessCountTime) {
        LastCashADTime = Now();
        // playerMoney is still the balance from before this envelope, so the first-packet interval
        // also follows the opening that lifts it to 0.5 or more.
        currRedPacketInterval = playerMoney < 0.5 ? redPacketConfig.firstRedPacketInterval
                                                  : redPacketConfig.getRedPacketSuccessInterval;
    }
    // 5, 6
    isHaveRedCash = cash->hasRedPacket;
    // With the effect on, the balance waits until PlayAmountEffect ends, so the number changes
    // when the flying amount arrives. Without it the new balance is stored now.
    if (!redPacketConfig.showGetEffect) ApplyBalance(gcCash->hasSumCash, gcCash->sumCash, "GCCash.sumCash");
    // 7
    ShowHaveOpen(amount);
}

// --- the opened envelope and the balance view ---

void RedEnvelopeManager::ShowHaveOpen(double amount) {
    wobble_.Pause();
    SetMask(true);
    if (waitOpenShowing_) {
        // The flag falls before the shrink begins, so the close and back handlers already see the
        // opened panel as the current one. No mask callback is passed, because the mask has to
        // stay on beneath that panel.
        waitOpenShowing_ = false;
        ShrinkAway(waitOpen.get());
    }
    haveOpenShowing_ = true;
    PopIn(haveOpen.get());
    const double stored = GetPlayerMoney();
    if (isAbroad) {
        rewards::SetText(currRedNum.get(), "+$" + rewards::Shortest(CGBase::RoundMoney(amount)));
        rewards::SetText(allRedNum.get(), engine::FormatArgs("<color=#F2740E>" + rewards::Text("yue") + "</color>",
                                                             {CGBase::MoneyText(stored)}));
        rewards::SetText(haveOpenTitle.get(), rewards::Text("gongxi"));
        rewards::SetText(haveOpenGetCashTitle.get(), rewards::Text("depositedBalance"));
    } else {
        rewards::SetText(currRedNum.get(), rewards::Shortest(CGBase::RoundMoney(amount)) + "元");
        rewards::SetText(allRedNum.get(), "<color=#FDD7AE><size=80>" + CGBase::MoneyText(stored) + "</size></color>");
        rewards::SetText(haveOpenTitle.get(), "恭喜获得");
        rewards::SetText(haveOpenGetCashTitle.get(), "已存入红包余额");
    }
    rewards::SetActive(haveOpenGetCashTitle.get(), true);
    // GetCashHandler uses the same text at another height, so each of the two views sets the
    // position itself whenever it is shown.
    if (allRedNum) allRedNum->transform()->anchoredPosition.y = isAbroad ? 312 : 14;
    rewards::SetActive(currRedNum.get(), true);
    rewards::SetText(haveOpenGetCashLabel.get(), Label("abroadCashOut", "提现"));
    RefreshState();
}

// Shows the balance in the opened-envelope panel. The amount line and the deposited line are
// hidden, and ShowHaveOpen turns both on again when the panel next shows an envelope.
void RedEnvelopeManager::GetCashHandler() {
    SetMask(true);
    haveOpenShowing_ = true;
    PopIn(haveOpen.get());
    rewards::SetActive(currRedNum.get(), false);
    const std::string stored = CGBase::MoneyText(GetPlayerMoney());
    if (isAbroad) {
        rewards::SetText(haveOpenTitle.get(), rewards::Text("abroadBalance"));
        rewards::SetActive(haveOpenGetCashTitle.get(), false);
        rewards::SetText(allRedNum.get(),
                         engine::FormatArgs("<color=#F2740E>" + rewards::Text("yue") + "</color>", {stored}));
    } else {
        rewards::SetText(haveOpenTitle.get(), "红包余额");
        rewards::SetActive(haveOpenGetCashTitle.get(), false);
        rewards::SetText(allRedNum.get(), "<color=#A05614><size=120>" + stored + "</size></color>");
    }
    if (allRedNum) allRedNum->transform()->anchoredPosition.y = isAbroad ? 96 : 303;
    rewards::SetText(haveOpenGetCashLabel.get(), Label("abroadCashOut", "提现"));
    RefreshCashTips();
}

// --- close ---

void RedEnvelopeManager::CloseRedEnvelope() {
    engine::Ref<RedEnvelopeManager> self = this;
    auto maskOff = [self] {
        if (self) self->SetMask(false);
    };
    if (haveOpenShowing_) {
        haveOpenShowing_ = false;
        // The mask goes off when the shrink has finished, so the close callbacks run after the
        // panel has left the screen.
        ShrinkAway(haveOpen.get(), maskOff);
        if (isHaveGetRedPacket && redPacketConfig.showGetEffect) {
            DebugLog("显示红包领取特效");
            PlayAmountEffect();
        }
        // Cleared on each close of this panel, so one envelope plays its effect once and a later
        // close of the balance view plays none.
        isHaveGetRedPacket = false;
    }
    if (waitOpenShowing_) {
        waitOpenShowing_ = false;
        if (closeLaterRunning_) StopCoroutine(closeLater_);
        closeLaterRunning_ = false;
        ShrinkAway(waitOpen.get(), maskOff);
        const int closes = PlayerPrefs::GetInt("RedPacketCloseCount", 0) + 1;
        PlayerPrefs::SetInt("RedPacketCloseCount", closes);
        if (redPacketListener) redPacketListener->onCloseWaitOpen();
        const int every = redPacketConfig.abroadCloseRedCpInterval;
        // -1 and 0 both turn the interstitial off, and the test for 0 also guards the division.
        // With an interval of 2 it comes at closes 2 and 4 of a run.
        if (every != -1 && every != 0 && closes % every == 0) {
            DebugLog(engine::Concat("触发红包关闭弹插屏", closes));
            if (redPacketListener) redPacketListener->ShowInterstitialAD("CloseRedPacketWaitOpen", nullptr);
        }
        // Ends the run and starts again from 0, which also restarts the interstitial's rhythm.
        // With 5 here and an interval of 2, the ads come at closes 2 and 4, the event at 5, and
        // the next ad two closes later.
        if (closes >= redPacketConfig.redPacketCloseEventNum) {
            PlayerPrefs::SetInt("RedPacketCloseCount", 0);
            DebugLog(engine::Concat("触发红包连续关闭事件", redPacketConfig.redPacketCloseEventNum));
            if (redPacketListener) redPacketListener->onRedPacketCloseCount();
        }
    }
    RefreshState();
}

bool RedEnvelopeManager::isShowingRedEnvelope() const { return maskOn_; }

bool RedEnvelopeManager::BackPressed() {
    // The top panel closes through its own close, as its button would.
    auto shown = [](const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); };
    // Checked from the topmost panel down, one panel per press: the record, the form or its
    // confirmation, the withdrawal tips, then the envelope panels that may lie beneath them.
    if (shown(cashRecord)) CloseCashRecord();
    else if (shown(SubInfo) || shown(fillInfo)) CloseInfo();
    else if (shown(cashTips)) CloseCashTips();
    else if (haveOpenShowing_) CloseRedEnvelope();
    // Not before its close button shows.
    else if (waitOpenShowing_ && waitOpenClose && waitOpenClose->gameObject()->activeSelf()) CloseRedEnvelope();
    else return maskOn_;  // still taken while an envelope shows (or shrinks away)
    return true;
}

// --- the mask and the panels ---

void RedEnvelopeManager::SetMask(bool on) {
    // Callbacks belong to a change of the mask and not to each call, so moving from the unopened
    // to the opened envelope raises none.
    if (on == maskOn_) return;
    maskOn_ = on;
    rewards::SetActive(mask.get(), on);
    std::function<void()>& oneShot = on ? checkRedPacketOpenAction : checkRedPacketCloseAction;
    // A one-shot from CheckRedPacket takes the place of the standing action for this change. It is
    // cleared before it runs, so a callback that starts a new check does not lose the callbacks it
    // has just stored.
    std::function<void()> run = oneShot ? std::move(oneShot) : (on ? openAction : closeAction);
    oneShot = nullptr;
    if (run) run();
}

void RedEnvelopeManager::PopIn(engine::GameObject* panel) {
    if (!panel) return;
    engine::Transform* t = panel->transform();
    // Ends a shrink still running on this panel, whose completion would otherwise switch the panel
    // off again after it has popped in.
    engine::DOKill(t);
    panel->SetActive(true);
    t->localScale = {0.5f, 0.5f, 1};
    engine::DOScale(t, 1.0f, showAnimDuration).SetEase(engine::Ease::OutBack).SetLink(panel);
}

void RedEnvelopeManager::ShrinkAway(engine::GameObject* panel, std::function<void()> then) {
    if (!panel || !panel->activeSelf()) {
        // Nothing to animate, but the follow-up still has to run: CloseRedEnvelope takes the mask
        // off through it.
        if (then) then();
        return;
    }
    engine::Transform* t = panel->transform();
    engine::DOKill(t);
    t->localScale = {1, 1, 1};
    engine::Ref<engine::GameObject> ref = panel;
    engine::DOScale(t, 0.1f, hideAnimDuration)
        .SetEase(engine::Ease::InBack)
        .SetLink(panel)
        .OnComplete([ref, then = std::move(then)] {
            if (ref) ref->SetActive(false);
            if (then) then();
        });
}

// --- the badge ---

void RedEnvelopeManager::ShowBadge() {
    // Without the badge or the button to fly to, the result of the flight is shown directly.
    if (!haveOne || !getAD) {
        RefreshState();
        wobble_.Play();
        return;
    }
    engine::Transform* t = haveOne->transform();
    engine::DOKill(t);
    t->setLocalPosition({0, 452, 0});
    t->localScale = {1, 1, 1};
    haveOne->SetActive(true);
    engine::Ref<RedEnvelopeManager> self = this;
    engine::Ref<engine::Transform> target = getAD->transform();
    engine::Sequence seq = engine::DOTween::Sequence();
    // The badge drops from y 452 to 252 in half a second and rests for another half. It then
    // shrinks onto the ad button in half a second, and after about 1.5 seconds the button takes
    // its place.
    seq.Append(engine::DOLocalMoveY(t, 452 - 200, 0.5f)).AppendInterval(0.5f);
    seq.AppendCallback([self, target] {
        // The objects are checked again in each callback, because they can go while the sequence
        // waits. The button's position is read here, when the flight starts.
        if (!self || !self->haveOne || !target) return;
        engine::Transform* badge = self->haveOne->transform();
        engine::DOScale(badge, 0.3f, 0.5f).SetLink(badge);
        engine::DOMove(badge, target->position(), 0.5f).SetLink(badge);
    });
    seq.AppendInterval(0.5f).AppendCallback([self] {
        if (!self) return;
        self->RefreshState();
        rewards::SetActive(self->haveOne.get(), false);
        self->wobble_.Play();
    });
    seq.SetLink(haveOne.get());
}

// --- the amount effect ---

void RedEnvelopeManager::StopAmountEffect() {
    if (turnEffectRunning_) StopCoroutine(turnEffect_);
    turnEffectRunning_ = false;
    // Completing with callbacks runs the steps still to come, so a balance waiting for the end of
    // the effect is stored and not lost with the animation.
    if (effectTween_.IsActive()) effectTween_.Complete(true);
    effectTween_ = {};
}

void RedEnvelopeManager::PlayAmountEffect() {
    const bool hasSum = gcCash && gcCash->hasSumCash;
    if (!getPacketEffectObj || !getPacketEffectText) {
        // Without the effect objects no sequence will run to store the balance, so it is written
        // here, without counting up.
        if (hasSum) SetPlayerMoney(gcCash->sumCash, false);
        return;
    }
    StopAmountEffect();
    getPacketEffectObj->SetActive(true);
    getPacketEffectText->gameObject()->SetActive(true);
    // The last flight left the text at the balance label; it goes back to the place noted in
    // Awake.
    getPacketEffectText->transform()->anchoredPosition = effectTextStart_;
    getPacketEffectText->text = CGBase::MoneyText(gcCash ? gcCash->redMoney : 0);
    engine::Transform* obj = getPacketEffectObj->transform();
    obj->localScale = {0.5f, 0.5f, 1};
    // Set before the start because TurnEffect clears it when it ends, which it does on its first
    // step if there is no background image.
    turnEffectRunning_ = true;
    turnEffect_ = StartCoroutine(TurnEffect());
    engine::Ref<RedEnvelopeManager> self = this;
    engine::Sequence seq = engine::DOTween::Sequence();
    // Half a second to grow, half to rest, then 0.8 to fly: the balance is written after 1.8
    // seconds. If the text or the balance label is missing the flight is left out, but the last
    // step still stores the balance.
    seq.Append(engine::DOScale(obj, 1.0f, 0.5f)).AppendInterval(0.5f).AppendCallback([self] {
        if (!self) return;
        if (self->turnEffectRunning_) self->StopCoroutine(self->turnEffect_);
        self->turnEffectRunning_ = false;
        rewards::SetActive(self->getPacketEffectObj.get(), false);
        if (!self->getPacketEffectText || !self->cashNum) return;
        engine::DOMove(self->getPacketEffectText->transform(), self->cashNum->transform()->position(), 0.8f)
            .SetLink(self->getPacketEffectText.get());
    });
    seq.AppendInterval(0.8f).AppendCallback([self] {
        if (!self) return;
        rewards::SetActive(self->getPacketEffectText.get(), false);
        // Counts up from the old balance, which is still the stored one at this point.
        if (self->gcCash && self->gcCash->hasSumCash) self->SetPlayerMoney(self->gcCash->sumCash, true);
    });
    seq.SetLink(this);
    effectTween_ = seq;
}

engine::Routine RedEnvelopeManager::TurnEffect() {
    // Turns by speed times frame time, so the rate does not depend on the frame rate. The loop
    // ends by itself if the image is destroyed.
    while (getPacketEffectImgBg) {
        getPacketEffectImgBg->localEulerAngles.z -= engine::Time::deltaTime * getPacketEffectImgBgRotateSpeed;
        co_await engine::NextFrame{};
    }
    turnEffectRunning_ = false;
}

}  // namespace vesk

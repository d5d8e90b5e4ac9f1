/*
 * Runs the turn table from the draw to the prize. OnLoadSuccess gathers the lights, areas and
 * boxes from the control's children and hooks up the buttons, the manager's events and Step. A
 * draw then goes through OnDrawBtn, OnTurnTable, Step and OfferPrize: the reply sets a target
 * angle, Step turns the wheel to it, and the prize is offered only when it has stopped. isRequest
 * covers the wait for a reply and isStart the turning; while either is set, draws, box presses and
 * closing are refused.
 */
#include "game/rewards/overseas/Abroad2TurnTableWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/net/messages/b/CGReceiveReward.h"
#include "game/rewards/overseas/Abroad2GetCoinWindow.h"
#include "game/rewards/overseas/Abroad2GetMoneyWindow.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"
#include "game/rewards/RedPacketSoundManager.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2TurnTableCtrl", Abroad2TurnTableCtrl, "vesk.uiframework.UICtrlBase",
                                     turnList, closeBtn, drawBtn, slider, sliderValue, sliderText, surplusText,
                                     extraList, lightList, haveLight, noLight);
UIFRAMEWORK_REGISTER_WINDOW(Abroad2TurnTableWindow);

using vesk::GCMessage::B::BonusType;
using vesk::GCMessage::B::GCTurnTable;
using vesk::uiframework::GameUIManager;

namespace {

// Must match the step of rotateEulers. Boundaries lie halfway between areas: turning down from 0,
// Segment is 0 until -30, and at -31 it is floor(-1 / 60) = -1.
constexpr float kAreaAngle = 60;

// The area boundary under the pointer at `angle`: it changes each time the
// wheel turns past one.
int Segment(float angle) { return int(std::floor((angle + kAreaAngle / 2) / kAreaAngle)); }

// The boxes the login listed: one per positive id, in its order.
std::vector<BTurnTableExtra> UsableExtras(const std::vector<BTurnTableExtra>& extras) {
    std::vector<BTurnTableExtra> out;
    for (const BTurnTableExtra& e : extras) {
        // Compared with the boxes already kept, so the first of two equal ids wins: 2, 2, 5 gives
        // 2, 5. OnBoxesChanged relies on this when it looks a box up by id.
        const bool twice =
            std::any_of(out.begin(), out.end(), [&](const BTurnTableExtra& o) { return o.id == e.id; });
        if (e.id <= 0 || twice)
            engine::Log::Error(engine::Concat("Abroad2TurnTableWindow: box ", e.id, " left out"));
        else
            out.push_back(e);
    }
    return out;
}

}  // namespace

void Abroad2TurnTableWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    Abroad2TurnTableCtrl* v = view();
    if (!v) return;
    Abroad2Manager* m = Abroad2Manager::Instance();
    std::weak_ptr<WindowBase> w = weak_from_this();
    // Locks the window anew at each call, so a callback neither keeps the window alive nor touches
    // one that is gone.
    auto self = [w] { return std::static_pointer_cast<Abroad2TurnTableWindow>(w.lock()); };
    if (v->closeBtn) v->closeBtn->onClick.AddListener([self] {
        if (auto s = self()) s->OnCloseBtn();
    });
    // 2: the rim lights.
    if (v->lightList)
        for (int i = 0; i < v->lightList->childCount(); ++i)
            if (auto* light = v->lightList->GetChild(i)->gameObject()->GetComponent<engine::ui::Image>())
                lightEffect.push_back(light);
    ShowLights();
    // 3: the areas, index by index.
    if (v->turnList)
        for (int i = 0; i < v->turnList->childCount(); ++i)
            if (auto* item = v->turnList->GetChild(i)->gameObject()->GetComponent<Abroad2TurnItem>())
                turnDatas.push_back(item);
    if (m->turntablePage.size() != turnDatas.size())
        engine::Log::Error(engine::Concat("Abroad2TurnTableWindow: ", m->turntablePage.size(), " areas for ",
                                          turnDatas.size(), " places on the wheel"));
    // Stops at the shorter list: after a mismatch, spare places keep what they had and spare areas
    // are not shown.
    for (size_t i = 0; i < turnDatas.size() && i < m->turntablePage.size(); ++i) turnDatas[i]->Init(m->turntablePage[i]);
    // 4, 5: the boxes, each with the box of its place.
    m->extraDatas = UsableExtras(m->turnExtras);
    drawCount = std::max(0, m->gcLogin.bMaxTurntableNum - m->surplusTurntableNum);
    if (v->extraList)
        for (int i = 0; i < v->extraList->childCount(); ++i)
            if (auto* box = v->extraList->GetChild(i)->gameObject()->GetComponent<BoxItem>()) boxes_.push_back(box);
    for (size_t i = 0; i < boxes_.size(); ++i) {
        BoxItem* box = boxes_[i].get();
        // A place without a listed box is hidden and gets no init; RefreshBoxes and OnBoxesChanged
        // update active places only, so they pass it over.
        const bool listed = i < m->extraDatas.size();
        abroad2::SetActive(box->gameObject(), listed);
        if (!listed) continue;
        box->onPress = [self](BoxItem* b) {
            if (auto s = self()) s->OnBoxPress(b);
        };
        box->init(drawCount, m->extraDatas[i]);
    }
    if (m->extraDatas.size() > boxes_.size())
        engine::Log::Warning(engine::Concat("Abroad2TurnTableWindow: ", m->extraDatas.size(), " boxes, ", boxes_.size(),
                                            " shown"));
    // Applies a change the manager already holds, since the subscription below hears only later
    // ones.
    if (m->bExtra) OnBoxesChanged();
    v->AutoRelease(Abroad2Manager::refreshTurnExtraModelEvent.Subscribe({v, [self] {
        if (auto s = self()) s->OnBoxesChanged();
    }}));
    // The event belongs to the manager, not to this window. Without boxAsked_, a reply to someone
    // else's request would clear isRequest while a spin is still pending.
    v->AutoRelease(Abroad2Manager::rewardReplyEvent.Subscribe({v, [self] {
        if (auto s = self(); s && s->boxAsked_) s->Released();
    }}));
    // 6
    if (v->drawBtn) v->drawBtn->onClick.AddListener([self] {
        if (auto s = self()) s->OnDrawBtn();
    });
    v->AddUpdateAction({v, [self] {
        if (auto s = self()) s->Step(engine::Time::deltaTime);
    }});
}

void Abroad2TurnTableWindow::RefreshData() {
    Abroad2TurnTableCtrl* v = view();
    if (!v) return;
    Abroad2Manager* m = Abroad2Manager::Instance();
    // Resets the picture only: startAngle keeps the last spin's end, and the next spin begins
    // there. A refresh during a turn leaves the wheel alone.
    if (!isStart) SetWheel(0);
    const int spins = std::max(0, m->gcLogin.bMaxTurntableNum);
    // Clamped so that the fill stays between 0 and 1 even if more spins are left than the table
    // has. With 10 spins and 9 left, drawCount is 1 and the fill 0.1.
    drawCount = std::clamp(spins - m->surplusTurntableNum, 0, spins);
    // A table of no spins has nothing to count.
    abroad2::SetActive(v->slider.get(), spins > 0);
    if (v->sliderValue) v->sliderValue->fillAmount = spins > 0 ? float(drawCount) / float(spins) : 0;
    abroad2::SetText(v->sliderText.get(), engine::Concat(drawCount, "/", spins));
    abroad2::SetText(v->surplusText.get(),
                     abroad2::Text("abroadSpinsLeft", {engine::ToString(std::max(0, m->surplusTurntableNum))}));
    RefreshBoxes();
}

void Abroad2TurnTableWindow::RefreshBoxes() {
    for (auto& box : boxes_)
        if (box && box->gameObject()->activeSelf()) box->checkSelf(drawCount);
}

void Abroad2TurnTableWindow::OnCloseBtn() {
    // The back key comes here too, and OnBackKey reports it as taken even when this returns early.
    if (isStart || isRequest || !isOpen()) return;
    RedPacketSoundManager::Click();
    CloseSelf();
}

void Abroad2TurnTableWindow::OnDrawBtn() {
    if (isStart || isRequest || !isOpen()) return;
    RedPacketSoundManager::Click();
    Abroad2Manager* m = Abroad2Manager::Instance();
    if (m->surplusTurntableNum <= 0) {
        abroad2::ShowTip(abroad2::Text("abroad12"));
        return;
    }
    // Set before sending, so a second tap returns at the check above. OnTurnTable clears it on a
    // reply, Released on a failure.
    isRequest = true;
    if (Abroad2TurnTableCtrl* v = view()) abroad2::SetInteractable(v->drawBtn.get(), false);
    std::weak_ptr<WindowBase> w = weak_from_this();
    auto self = [w] { return std::static_pointer_cast<Abroad2TurnTableWindow>(w.lock()); };
    m->sendTurnTableMsg(
        [self](const GCTurnTable& reply) {
            if (auto s = self()) s->OnTurnTable(reply);
        },
        [self] {
            // Failed or refused: nothing turns; the draw works again.
            if (auto s = self()) s->Released();
        });
}

void Abroad2TurnTableWindow::OnTurnTable(const GCTurnTable& reply) {
    Abroad2Manager* m = Abroad2Manager::Instance();
    m->DebugLog(engine::Concat("区域ID", reply.areaId));
    m->DebugLog(engine::Concat("奖励类型", reply.bonusType));
    m->DebugLog(engine::Concat("奖励数量", reply.bonusNum));
    // Kept until the wheel stops; OfferPrize reads it and depends on it being set here before
    // isStart.
    gcTurnTable = reply;
    // An area the wheel does not have lands on its nearest end; the prize
    // offered is the server's either way.
    if (reply.areaId < 1) {
        engine::Log::Error(engine::Concat("Abroad2TurnTableWindow: area ", reply.areaId, " is no area; the first it is"));
        lastResult = 0;
    } else {
        if (reply.areaId > int(rotateEulers.size()))
            engine::Log::Error(engine::Concat("Abroad2TurnTableWindow: area ", reply.areaId, " is no area; the last it is"));
        // Area ids count from 1 and indexes from 0: id 2 gives 1, and id 7 gives min(7, 6) - 1 =
        // 5.
        lastResult = std::min(reply.areaId, int(rotateEulers.size())) - 1;
    }
    // Five turns below the area's own angle: index 5 gives 300 - 1800 = -1500. Step leaves
    // startAngle above -360 and at most 0, so the target is always lower and the wheel turns one
    // way.
    finalAngle = rotateEulers[size_t(lastResult)] - 1800;
    engine::Log::Info(engine::Concat("Abroad2TurnTableWindow: to ", finalAngle));
    rotateTimer = 0;
    // Starts the sound check at the wheel's resting place, so the first frame makes no sound
    // unless it passes a boundary.
    lastSegment_ = Segment(startAngle);
    isStart = true;
    isRequest = false;
}

void Abroad2TurnTableWindow::Step(float dt) {
    lightTimer_ += dt;
    if (lightTimer_ >= kLightInterval) {
        // Carries the remainder over so that the flips do not drift. After a long frame there is
        // one flip, not several: 1.6 s flips once and leaves 0.1 s.
        lightTimer_ = std::fmod(lightTimer_, kLightInterval);
        lightState = !lightState;
        ShowLights();
    }
    if (!isStart) return;
    rotateTimer += dt;
    if (rotateTimer <= maxLerpRoateTime) {
        // Ease runs from 0 to 1 over the 3 s. Halfway, Ease(0.5) = 0.125 * (0.5 * (3 - 15) + 10) =
        // 0.5, so a turn from 0 to -1500 is at -750.
        const float angle = startAngle + (finalAngle - startAngle) * Ease(rotateTimer / maxLerpRoateTime);
        SetWheel(angle);
        const int segment = Segment(angle);
        // One sound a frame at most, however many boundaries that frame crossed.
        if (segment != lastSegment_) {
            lastSegment_ = segment;
            RedPacketSoundManager::Instance().PlaySound(RedPacketSoundManager::wheelItem);
        }
        return;
    }
    // Cleared before OfferPrize, whose RefreshData sets the wheel back only when isStart is false.
    isStart = false;
    // fmod keeps the sign: -1500 becomes -60, the same place on the wheel as 300.
    startAngle = std::fmod(finalAngle, 360.0f);
    SetWheel(startAngle);
    OfferPrize();
}

void Abroad2TurnTableWindow::OfferPrize() {
    Abroad2Manager* m = Abroad2Manager::Instance();
    const GCTurnTable& spin = *gcTurnTable;
    GameUIManager* ui = GameUIManager::GetInstance();
    // NaN and infinities are refused along with negative amounts; zero is still offered.
    if (!std::isfinite(spin.bonusNum) || spin.bonusNum < 0) {
        engine::Log::Error(engine::Concat("Abroad2TurnTableWindow: a prize of ", spin.bonusNum, " is none"));
    } else {
        m->unclaimedRewardNum = spin.bonusNum;
        m->currType = RewardType::Turntable;
        if (spin.bonusType == int(BonusType::Gold)) ui->OpenUI<Abroad2GetCoinWindow>();
        else if (spin.bonusType == int(BonusType::Money)) ui->OpenUI<Abroad2GetMoneyWindow>();
        else engine::Log::Error(engine::Concat("Abroad2TurnTableWindow: prize kind ", spin.bonusType, " not known"));
    }
    // Reached for a refused amount or an unknown kind too, so a bad prize does not leave the draw
    // button disabled.
    if (Abroad2TurnTableCtrl* v = view()) abroad2::SetInteractable(v->drawBtn.get(), true);
    RefreshData();
}

void Abroad2TurnTableWindow::OnBoxPress(BoxItem* box) {
    if (isStart || isRequest || !isOpen() || !box || !box->claimable(drawCount)) return;
    Abroad2Manager* m = Abroad2Manager::Instance();
    m->currType = RewardType::ShowExtra;
    // The box's limit goes out as the reward's id, and OnBoxesChanged matches the changed box by
    // the same value.
    m->rewardID = box->limit;
    isRequest = true;
    // Lets the rewardReplyEvent subscription made in OnLoadSuccess call Released once the reply is
    // broadcast.
    boxAsked_ = true;
    CGReceiveReward::sendStaticMsg(RewardType::ShowExtra, box->limit,
                                   [] { Abroad2Manager::rewardReplyEvent.BroadCastEvent(); });
}

void Abroad2TurnTableWindow::Released() {
    isRequest = false;
    boxAsked_ = false;
    // While the wheel turns the button stays disabled; OfferPrize enables it at the end.
    if (Abroad2TurnTableCtrl* v = view()) abroad2::SetInteractable(v->drawBtn.get(), !isStart);
}

void Abroad2TurnTableWindow::OnBoxesChanged() {
    Abroad2Manager* m = Abroad2Manager::Instance();
    if (!m->bExtra) return;
    const BTurnTableExtra& changed = *m->bExtra;
    // Updates the manager's list as well as the box on screen, so the two agree on the state.
    for (BTurnTableExtra& e : m->extraDatas)
        if (e.id == changed.id) e = changed;
    for (auto& box : boxes_)
        if (box && box->limit == changed.id && box->gameObject()->activeSelf()) {
            box->isClicked = changed.state != 0;
            box->checkSelf(drawCount);
        }
}

void Abroad2TurnTableWindow::ShowLights() {
    Abroad2TurnTableCtrl* v = view();
    if (!v) return;
    // Even and odd lights show opposite pictures, and a flip of lightState swaps them: while it is
    // false, the odd ones are lit.
    for (size_t i = 0; i < lightEffect.size(); ++i)
        if (lightEffect[i]) lightEffect[i]->sprite = ((i % 2 == 0) == lightState) ? v->haveLight : v->noLight;
}

void Abroad2TurnTableWindow::SetWheel(float angle) {
    if (Abroad2TurnTableCtrl* v = view(); v && v->turnList) v->turnList->localEulerAngles = {0, 0, angle};
}

float Abroad2TurnTableWindow::wheelAngle() const {
    Abroad2TurnTableCtrl* v = view();
    return v && v->turnList ? v->turnList->localEulerAngles.z : 0;
}

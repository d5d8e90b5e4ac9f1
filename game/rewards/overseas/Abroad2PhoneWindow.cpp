/*
 * Shows the phone order's current step and moves it on. RefreshData copies the order and its
 * template into the window's fields and draws from them; OnNext later decides from those same
 * fields, so what is pressed matches what was last drawn. Steps 1 to 3 send PhoneNext from here,
 * while step 0 hands over to the address window, which sends its own request. A failed order
 * overrides the step in both the drawing and the button.
 */
#include "game/rewards/overseas/Abroad2PhoneWindow.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2PhoneOrderWindow.h"
#include "game/rewards/overseas/Abroad2RedTextConstant.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"
#include "game/rewards/RedPacketSoundManager.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2PhoneCtrl", Abroad2PhoneCtrl, "vesk.uiframework.UICtrlBase", timeTips,
                                     phoneDownTimeText, timeObj, nextBtn, nextText, closeBtn, step0, step1, step2, step3,
                                     step4, slider, adSlider, adSliderValue, goalBar, goalSlider, goalSliderValue,
                                     goalTitle, adTitle, tips1, tips2, tips3, tips4);
UIFRAMEWORK_REGISTER_WINDOW(Abroad2PhoneWindow);

using engine::PlayerPrefs;

namespace {

// Steps run from 0 to 3 and index kButtonKeys directly, so the two must grow together. A failed
// order takes its button text elsewhere.
constexpr int kSteps = 4;
const char* const kButtonKeys[kSteps] = {"abroad9", "abroad10", "abroad11", "abroad10"};

std::string H(long long n) { return Abroad2RedTextConstant::Highlight(engine::ToString(n)); }

// Without a listener the level counts as 0, so a step 0 goal above 0 stays unmet.
int PlayerLevel() { return Abroad2Manager::redPacketListener ? Abroad2Manager::redPacketListener->GetPlayerLevel() : 0; }

}  // namespace

void Abroad2PhoneWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    Abroad2PhoneCtrl* v = view();
    if (!v) return;
    // Weak, so that the handlers neither keep the window alive nor touch it once it is gone.
    std::weak_ptr<WindowBase> w = weak_from_this();
    auto self = [w] { return std::static_pointer_cast<Abroad2PhoneWindow>(w.lock()); };
    abroad2::OnClick(v->closeBtn.get(), [w] {
        if (auto s = w.lock()) s->CloseSelf();
    });
    v->AutoRelease(Abroad2Manager::countEvent.Subscribe({v, [self](CountData* c) {
        if (auto s = self()) s->OnCount(c);
    }}));
    v->AutoRelease(Abroad2Manager::refreshPhoneModelEvent.Subscribe({v, [self] {
        if (auto s = self()) s->RefreshData();
    }}));
    v->AutoRelease(Abroad2Manager::cashReplyEvent.Subscribe({v, [self](int type) {
        if (auto s = self(); s && type == int(CashType::PhoneNext)) s->Release();
    }}));
    abroad2::SetText(v->timeTips.get(), PlayerPrefs::GetString("NEW_USER_CREATE_TIME", "") + "-" +
                                            PlayerPrefs::GetString("NEW_USER_PHONE_TIME", ""));
    if (v->nextBtn) v->nextBtn->onClick.AddListener([self] {
        if (auto s = self()) s->OnNext();
    });
}

void Abroad2PhoneWindow::RefreshData() {
    Abroad2PhoneCtrl* v = view();
    Abroad2Manager* m = Abroad2Manager::Instance();
    if (!v || !m->phoneModel) return;
    const LoopDownModel& order = *m->phoneModel;
    // 1
    stepId = order.id;
    // Without a template both goals are 0, which hides the video bar and the level bar instead of
    // dividing by zero.
    const PhoneModel* tmpl = m->BPhoneTemplate ? &*m->BPhoneTemplate : nullptr;
    maxGoalNum = tmpl ? std::max(0, tmpl->level) : 0;
    // The step comes from the order, so it is checked against the template's list before indexing:
    // with 3 entries, step 3 gets a video goal of 0.
    const bool covered = tmpl && stepId >= 0 && size_t(stepId) < tmpl->ad.size();
    maxAdNum = covered ? std::max(0, tmpl->ad[size_t(stepId)]) : 0;
    // The videos still owed, not those watched. OnNext lets the step pass when this is 0.
    surplusAd = std::max(0, order.ad);
    state = order.type;
    const bool failed = state == int(LoopDownType::PhoneFail);
    const bool known = stepId >= 0 && stepId < kSteps;
    // A failed order is drawn without its step, so an odd step number matters only when it has not
    // failed.
    if (!known && !failed) engine::Log::Error(engine::Concat("Abroad2PhoneWindow: the phone order is at step ", stepId));
    // 2: a bar over no videos says nothing, and is hidden.
    const bool bar = !failed && known && maxAdNum > 0;
    abroad2::SetActive(v->slider.get(), bar);
    if (bar) {
        // Turns videos owed into videos done. With a goal of 10 and 3 owed, it shows 7/10 and
        // fills 0.7; with 12 owed, the clamp gives 0/10 rather than a negative count.
        const int done = maxAdNum - std::min(surplusAd, maxAdNum);
        if (v->adSlider) v->adSlider->fillAmount = float(done) / float(maxAdNum);
        abroad2::SetText(v->adSliderValue.get(), engine::Concat(done, "/", maxAdNum));
    }
    // 3
    for (auto* p : {v->step0.get(), v->step1.get(), v->step2.get(), v->step3.get(), v->step4.get()})
        abroad2::SetActive(p, false);
    // Hides the whole countdown object when there is one, otherwise just the text's own object. An
    // st of 0 means no countdown is shown.
    abroad2::SetActive(v->timeObj ? v->timeObj.get() : v->phoneDownTimeText ? v->phoneDownTimeText->gameObject() : nullptr,
                       order.st != 0);
    // Writes the current time at once, so the text does not wait for the next count event.
    if (order.st != 0 && m->phoneDownTime.running())
        abroad2::SetText(v->phoneDownTimeText.get(), m->phoneDownTime.countStr);
    // 4
    if (failed) {
        // Returns before the switch, so the step panels stay hidden and only the failure panel
        // shows.
        abroad2::SetActive(v->step4.get(), true);
        abroad2::SetText(v->tips4.get(), abroad2::Text("abroad24"));
        abroad2::SetText(v->nextText.get(), abroad2::Text("abroad28"));
        return;
    }
    // Must return here: the button text below is looked up by step and would read outside
    // kButtonKeys.
    if (!known) {
        abroad2::SetText(v->nextText.get(), "");
        return;
    }
    switch (stepId) {
        // The only step with two goals, a player level and a number of videos.
        case 0: {
            abroad2::SetActive(v->step0.get(), true);
            abroad2::SetText(v->goalTitle.get(), abroad2::Text("abroad14", {H(maxGoalNum)}));
            abroad2::SetText(v->adTitle.get(), abroad2::Text("abroad15", {H(maxAdNum)}));
            // No goal, nothing to measure.
            abroad2::SetActive(v->goalBar.get(), maxGoalNum > 0);
            const int level = std::max(0, PlayerLevel());
            if (maxGoalNum > 0) {
                // Both the fill and the number stop at the goal: level 3 of 10 shows 3/10 and 0.3,
                // level 12 shows 10/10 and a full bar.
                if (v->goalSlider) v->goalSlider->fillAmount = std::min(1.0f, float(level) / float(maxGoalNum));
                abroad2::SetText(v->goalSliderValue.get(), engine::Concat(std::min(level, maxGoalNum), "/", maxGoalNum));
            }
            break;
        }
        case 1:
            abroad2::SetActive(v->step1.get(), true);
            abroad2::SetText(v->tips1.get(), abroad2::Text("abroad16", {H(maxAdNum)}));
            break;
        case 2:
            abroad2::SetActive(v->step2.get(), true);
            // A ranking below 1 is not a place, so a dash stands in for it.
            abroad2::SetText(v->tips2.get(),
                             abroad2::Text("abroad17", {m->phoneRanking >= 1 ? H(m->phoneRanking)
                                                                              : Abroad2RedTextConstant::Highlight("-"),
                                                        H(maxAdNum)}));
            break;
        // Only step 3 gets here, as unknown steps have returned above.
        default:
            abroad2::SetActive(v->step3.get(), true);
            abroad2::SetText(v->tips3.get(), abroad2::Text("abroad18", {H(maxAdNum)}));
            break;
    }
    abroad2::SetText(v->nextText.get(), abroad2::Text(kButtonKeys[stepId]));
}

void Abroad2PhoneWindow::OnCount(CountData* count) {
    Abroad2Manager* m = Abroad2Manager::Instance();
    // Other countdowns raise the same event, so this one is told apart by its address. When it is
    // over, the last text stays.
    if (count != &m->phoneDownTime || count->isCountOver) return;
    if (Abroad2PhoneCtrl* v = view()) abroad2::SetText(v->phoneDownTimeText.get(), count->countStr);
}

void Abroad2PhoneWindow::OnNext() {
    if (sending_ || !isOpen()) return;
    RedPacketSoundManager::Click();
    Abroad2Manager* m = Abroad2Manager::Instance();
    if (!m->phoneModel) return;
    // Locks the button until Release. The flag is set before the request goes out, so a reply
    // raised during the call still unlocks it.
    auto send = [this] {
        sending_ = true;
        if (Abroad2PhoneCtrl* v = view()) abroad2::SetInteractable(v->nextBtn.get(), false);
        CGBCash::sendStatic(CashType::PhoneNext, "", stepId, "", "", "",
                            [] { Abroad2Manager::cashReplyEvent.BroadCastEvent(int(CashType::PhoneNext)); });
    };
    // A timed-out order starts its step again whatever it owed.
    if (state == int(LoopDownType::PhoneFail)) {
        send();
        return;
    }
    // The level counts at step 0 only. There, a goal of 10 with level 9 and no videos owed still
    // shows the tip; at step 2 the same player passes.
    if (surplusAd != 0 || (stepId == 0 && PlayerLevel() < maxGoalNum)) {
        abroad2::ShowTip(abroad2::Text("abroad2"));
        return;
    }
    switch (stepId) {
        case 0:
            // Nothing is sent yet: the address window sends PhoneNext for step 0 once its fields
            // are accepted.
            CloseSelf();
            vesk::uiframework::GameUIManager::GetInstance()->OpenUI<Abroad2PhoneOrderWindow>();
            break;
        case 1:
        case 2:
        case 3: send(); break;
        // Reached by an unknown step that owes no videos; it is logged and nothing is sent.
        default: engine::Log::Error(engine::Concat("Abroad2PhoneWindow: no next step from step ", stepId)); break;
    }
}

// Runs on any PhoneNext reply event, after which OnNext accepts a press again.
void Abroad2PhoneWindow::Release() {
    sending_ = false;
    if (Abroad2PhoneCtrl* v = view()) abroad2::SetInteractable(v->nextBtn.get(), true);
}

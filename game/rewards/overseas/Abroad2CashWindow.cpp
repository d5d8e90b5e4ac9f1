/*
 * Shows the manager's current order and moves it to its next step. RefreshData joins the order
 * with its offer and its step template and stores the results in the public fields; OnNext then
 * decides from those fields and the shared countdown, so a refresh must come before a tap. A
 * normal step sends CashNext and locks the button until a cash reply; a failed order is handed to
 * the order window instead. Manager events drive later refreshes, the countdown text and the
 * unlocking.
 */
#include "game/rewards/overseas/Abroad2CashWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/rewards/overseas/Abroad2CashOrderWindow.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2RedTextConstant.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"
#include "game/rewards/RedPacketSoundManager.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2CashCtrl", Abroad2CashCtrl, "vesk.uiframework.UICtrlBase", orderNum, icon,
                                     adObj, adBar, adText, timeObj, timeText, stepPanels, stepTexts, failPanel, failText,
                                     nextBtn, nextText, closeBtn);
UIFRAMEWORK_REGISTER_WINDOW(Abroad2CashWindow);

using vesk::uiframework::GameUIManager;

namespace {
// Both key tables are indexed by the step id, so this count, the tables and the cases in OnNext
// must change together.
constexpr int kSteps = 5;
const char* const kStepKeys[kSteps] = {"abroad19", "abroad20", "abroad21", "abroad22", "abroad23"};
const char* const kButtonKeys[kSteps] = {"abroad10", "abroad25", "abroad11", "abroad26", "abroad27"};

std::string H(long long n) { return Abroad2RedTextConstant::Highlight(engine::ToString(n)); }
}  // namespace

void Abroad2CashWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    Abroad2Manager* m = Abroad2Manager::Instance();
    // Gives the window an offer id even when there is no view; RefreshData sets it again from the
    // order.
    if (m->cashModel) cashId = m->cashModel->cashId;
    Abroad2CashCtrl* v = view();
    if (!v) return;
    std::weak_ptr<WindowBase> w = weak_from_this();
    auto self = [w] { return std::static_pointer_cast<Abroad2CashWindow>(w.lock()); };
    if (v->nextBtn) v->nextBtn->onClick.AddListener([self] {
        if (auto s = self()) s->OnNext();
    });
    abroad2::OnClick(v->closeBtn.get(), [w] {
        if (auto s = w.lock()) s->CloseSelf();
    });
    v->AutoRelease(Abroad2Manager::refreshCashModelEvent.Subscribe({v, [self] {
        if (auto s = self()) s->RefreshData();
    }}));
    v->AutoRelease(Abroad2Manager::countEvent.Subscribe({v, [self](CountData* c) {
        if (auto s = self()) s->OnCount(c);
    }}));
    v->AutoRelease(Abroad2Manager::cashReplyEvent.Subscribe({v, [self](int) {
        if (auto s = self()) s->Release();
    }}));
}

// Runs on each refreshCashModelEvent too, so it must also undo what an earlier step or a failure
// left on screen. Without an order, the fields and the view stay as they were.
void Abroad2CashWindow::RefreshData() {
    Abroad2CashCtrl* v = view();
    Abroad2Manager* m = Abroad2Manager::Instance();
    if (!v || !m->cashModel) return;
    const LoopDownModel& order = *m->cashModel;
    // The order shown is the manager's: another offer's details shown in
    // this open window make it that offer's.
    cashId = order.cashId;
    const LoopModel* model = m->FindLoop(cashId);
    stepId = order.id;
    state = order.type;
    // The step needs an entry in both template lists: with five ad entries and four time entries,
    // step 4 is unknown. The sign is tested first, since a negative id cast to size_t would become
    // a huge index.
    const bool known = model && stepId >= 0 && size_t(stepId) < model->ad.size() && size_t(stepId) < model->time.size();
    if (!known)
        engine::Log::Error(engine::Concat("Abroad2CashWindow: offer ", cashId, " has no step ", stepId, " in its template"));
    maxAdNum = known ? std::max(0, model->ad[size_t(stepId)]) : 0;
    // Milliseconds to whole hours, rounded down: 7200000 gives 2 and 5400000 gives 1.
    maxTime = known ? std::max(0, model->time[size_t(stepId)]) / 3600000 : 0;
    const BCashModel* offer = m->FindOffer(cashId);
    // In the country's precision: a $0.50 offer is no $1 one.
    orderNum = offer ? offer->cashAmount : 0;
    // The videos still to do. An order with 7 left in a step of 5 counts as 5, and an unknown step
    // gives 0. maxAdNum is never negative, which clamp needs for a valid range.
    surplusAd = std::clamp(order.ad, 0, maxAdNum);

    abroad2::SetText(v->orderNum.get(), m->CurrencyText(orderNum));
    if (v->icon && m->currCashSprite) v->icon->sprite = m->currCashSprite;
    const bool failed = state == int(LoopDownType::Fail);
    // A bar over nothing says nothing: hidden.
    const bool bar = !failed && known && maxAdNum != 0;
    abroad2::SetActive(v->adObj ? v->adObj.get() : nullptr, bar);
    abroad2::SetActive(v->adBar.get(), bar);
    abroad2::SetActive(v->adText.get(), bar);
    if (bar) {
        // Shows videos done, not videos left: with 2 of 5 left the fill is 0.6 and the text "3/5".
        // bar rules out a zero maxAdNum, so the division is sound.
        if (v->adBar) v->adBar->fillAmount = float(maxAdNum - surplusAd) / float(maxAdNum);
        abroad2::SetText(v->adText.get(), engine::Concat(maxAdNum - surplusAd, "/", maxAdNum));
    }
    // Every panel is hidden first, because the order may have moved on since the last refresh and
    // its old panel would stay up.
    for (auto& p : v->stepPanels) abroad2::SetActive(p.get(), false);
    abroad2::SetActive(v->failPanel.get(), false);
    const bool timed = order.st != 0 && !failed;
    abroad2::SetActive(v->timeObj.get(), timed);
    // A countdown that is over leaves the text alone; while it runs, OnCount keeps it current.
    if (timed && !m->cashDownTime.isCountOver) abroad2::SetText(v->timeText.get(), m->cashDownTime.countStr);
    // A failure is handled before the step check, so it gets its text and button caption even when
    // the template lacks the step.
    if (failed) {
        abroad2::SetActive(v->failPanel.get(), true);
        abroad2::SetText(v->failText.get(), abroad2::Text("abroad24"));
        abroad2::SetText(v->nextText.get(), abroad2::Text("abroad28"));
        return;
    }
    // Past this point the step is 0 to 4, so both key tables can be indexed without further
    // checks.
    if (!known || stepId >= kSteps) {
        abroad2::SetText(v->nextText.get(), "");
        return;
    }
    std::vector<std::string> args;
    // The values go in the order hours, videos, amount, leaving out what the step does not use;
    // the texts' placeholders must follow the same order.
    switch (stepId) {
        case 0: args = {H(maxTime), H(maxAdNum), Abroad2RedTextConstant::Highlight(m->MoneyText(orderNum))}; break;
        case 1:
        case 2: args = {H(maxTime), H(maxAdNum)}; break;
        case 3: args = {H(maxTime)}; break;
        default: args = {H(maxAdNum)}; break;
    }
    // The view's two lists are checked separately, as either may hold fewer entries than there are
    // steps.
    if (size_t(stepId) < v->stepPanels.size()) abroad2::SetActive(v->stepPanels[size_t(stepId)].get(), true);
    if (size_t(stepId) < v->stepTexts.size())
        abroad2::SetText(v->stepTexts[size_t(stepId)].get(), abroad2::Text(kStepKeys[stepId], args));
    abroad2::SetText(v->nextText.get(), abroad2::Text(kButtonKeys[stepId]));
}

void Abroad2CashWindow::OnCount(CountData* count) {
    Abroad2Manager* m = Abroad2Manager::Instance();
    // The event is shared by several countdowns, so the address tells whether this one is the
    // order's.
    if (count != &m->cashDownTime || count->isCountOver) return;
    Abroad2CashCtrl* v = view();
    if (v && v->timeText) abroad2::SetText(v->timeText.get(), count->countStr);
}

void Abroad2CashWindow::OnNext() {
    if (sending_ || !isOpen()) return;
    RedPacketSoundManager::Click();
    Abroad2Manager* m = Abroad2Manager::Instance();
    if (!m->cashModel) return;
    // Either condition opens the way: no videos left, or the countdown over. With 2 videos left
    // and time running the tap ends in a tip; with 0 left it goes on, though step 3 still waits
    // for the time.
    if (surplusAd != 0 && !m->cashDownTime.isCountOver) {
        abroad2::ShowTip(abroad2::Text("abroad2"));
        return;
    }
    // Capturing this is fine because send is called only within OnNext; the callback that outlives
    // the call captures nothing.
    auto send = [this] {
        sending_ = true;
        if (Abroad2CashCtrl* v = view()) abroad2::SetInteractable(v->nextBtn.get(), false);
        CGBCash::sendStatic(CashType::CashNext, "", cashId, "", "", "",
                            [] { Abroad2Manager::cashReplyEvent.BroadCastEvent(int(CashType::CashNext)); });
    };
    if (state == int(LoopDownType::Fail)) {
        // Applied again from the start: the offer by its id, never by its place.
        const BCashModel* offer = m->FindOffer(cashId);
        if (!offer) {
            engine::Log::Error(engine::Concat("Abroad2CashWindow: no offer ", cashId, " to apply for again"));
            return;
        }
        std::erase_if(m->cashModels, [this](const LoopDownModel& o) { return o.cashId == cashId; });
        std::erase_if(m->failModels, [this](const LoopDownModel& o) { return o.cashId == cashId; });
        // Set before the order window opens, since that window shows this offer and refuses to
        // send without one.
        m->currCashModel = *offer;
        CloseSelf();
        GameUIManager::GetInstance()->OpenUI<Abroad2CashOrderWindow>();
        return;
    }
    switch (stepId) {
        case 0:
        case 1:
        case 2:
        case 4: send(); break;
        // This step is a pure wait: having no videos left passes the check above, so the countdown
        // must be tested again here.
        case 3:
            if (m->cashDownTime.isCountOver) send();
            else abroad2::ShowTip(abroad2::Text("abroad3"));
            break;
        default: break;
    }
}

// Reached by a reply to any cash request, not just CashNext.
void Abroad2CashWindow::Release() {
    sending_ = false;
    if (Abroad2CashCtrl* v = view()) abroad2::SetInteractable(v->nextBtn.get(), true);
}

/*
 * Shows one reward and claims it after the manager's ad step, along with the progress towards the
 * next cash-out offer. The reward is copied from the manager on loading, and gold_ chooses gold or
 * money throughout. OnGetBtn locks the window and passes the claim to showAD; Release unlocks it
 * and redraws. While a claim is out, both another claim and the close button are refused.
 */
#include "game/rewards/overseas/Abroad2ClaimWindow.h"

#include <algorithm>

#include "game/frame/uiframework/GameUIManager.h"
#include "game/net/messages/b/CGReceiveReward.h"
#include "game/rewards/Abroad2RedMoveManager.h"
#include "game/rewards/overseas/Abroad2CoinCashWindow.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2MoneyCashWindow.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"
#include "game/rewards/RedPacketSoundManager.h"

using vesk::uiframework::GameUIManager;

void Abroad2ClaimWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    Abroad2Manager* m = Abroad2Manager::Instance();
    // Copied once, so the claim keeps its reward even if the manager's current one changes while
    // the window is open.
    claimType = m->currType;
    claimId = m->rewardID;
    amount = m->unclaimedRewardNum;
    Abroad2ClaimCtrl* v = view();
    if (!v) return;
    engine::Ref<engine::ui::Button> get = v->getBtn;
    if (get) get->onClick.AddListener([w = weak_from_this()] {
        if (auto self = std::static_pointer_cast<Abroad2ClaimWindow>(w.lock())) self->OnGetBtn();
    });
    if (v->closeBtn) v->closeBtn->onClick.AddListener([w = weak_from_this()] {
        if (auto self = std::static_pointer_cast<Abroad2ClaimWindow>(w.lock())) self->OnCloseBtn();
    });
    // A local copy lets the handler work without capturing the window.
    const bool gold = gold_;
    abroad2::OnClick(v->exchangeBtn.get(), [gold] {
        if (gold) GameUIManager::GetInstance()->OpenUI<Abroad2CoinCashWindow>();
        else GameUIManager::GetInstance()->OpenUI<Abroad2MoneyCashWindow>();
    });
    if (!gold_) {
        if (auto bg = m->getMoneyBgInCountriesByLanguage(); bg && v->icon) v->icon->sprite = bg;
        if (auto money = m->getMoneyIconInCountriesByLanguage(); money && v->moneyIcon) v->moneyIcon->sprite = money;
    }
}

void Abroad2ClaimWindow::RefreshData() {
    Abroad2ClaimCtrl* v = view();
    if (!v) return;
    Abroad2Manager* m = Abroad2Manager::Instance();
    abroad2::SetText(v->amountNum.get(), gold_ ? abroad2::Whole(amount) : m->CurrencyText(amount));
    // Without a configuration, the default of a freshly built one applies.
    const int freeClaims = m->redPacketConfig ? m->redPacketConfig->abroadFreeRedNum : vesk::RedPacketConfig{}.abroadFreeRedNum;
    // The count covers earlier claims and the 1 adds this one: with 3 free claims, a count of 2
    // shows no mark and a count of 3 does.
    abroad2::SetActive(v->videoMark.get(), m->rewardADCount + 1 > freeClaims);

    const BCashModel* next = m->NextOffer(gold_);
    const double have = gold_ ? double(m->gcLogin.currentGold) : m->gcLogin.sumCash;
    // Gold offers are measured by their cost and money offers by the amount they pay; 0 stands for
    // no offer.
    const double target = next ? (gold_ ? next->cost : next->cashAmount) : 0;
    const bool reached = next && target > 0 && have >= target;
    abroad2::SetActive(v->exchangeBtn.get(), reached);
    // No offer, or one that costs nothing: nothing to measure against.
    const bool bar = next && target > 0 && !reached;
    abroad2::SetActive(v->sliderObj ? v->sliderObj.get() : nullptr, bar);
    abroad2::SetActive(v->sliderImg.get(), bar);
    // The bar condition keeps the target above zero for the division. Having 30 of 50 fills 0.6;
    // without a bar the fill is set to full, though the image is hidden.
    if (v->sliderImg) v->sliderImg->fillAmount = bar ? float(std::clamp(have / target, 0.0, 1.0)) : 1;
    auto number = [&](double x) { return gold_ ? abroad2::Whole(x) : m->MoneyText(x); };
    if (!next || target <= 0) {
        abroad2::SetText(v->tipsText.get(), "");
        abroad2::SetText(v->sliderText.get(), "");
    } else if (reached) {
        abroad2::SetText(v->tipsText.get(), abroad2::Text("abroad5"));
        abroad2::SetText(v->sliderText.get(), "");
    } else {
        const double left = std::max(target - have, 0.0);
        abroad2::SetText(v->tipsText.get(), abroad2::Text("abroad4") +
                                                (gold_ ? abroad2::Whole(left) : m->currencyCode + abroad2::Money(left, false)));
        abroad2::SetText(v->sliderText.get(), number(have) + "/" + number(target));
    }
}

void Abroad2ClaimWindow::OnGetBtn() {
    if (claiming_ || !isOpen()) return;
    RedPacketSoundManager::Click();
    // Set before showAD, so a callback that runs at once can still clear it through Release.
    claiming_ = true;
    Abroad2ClaimCtrl* v = view();
    if (v) abroad2::SetInteractable(v->getBtn.get(), false);
    if (v && v->getBtn) Abroad2RedMoveManager::Instance()->startPosition = v->getBtn->transform()->position();
    std::weak_ptr<WindowBase> w = weak_from_this();
    // Given both to showAD and to the claim request, so either can unlock the window; it does
    // nothing once the window is gone.
    auto release = [w] {
        if (auto self = std::static_pointer_cast<Abroad2ClaimWindow>(w.lock())) self->Release();
    };
    // The claim captures copies instead of the window, so it can still be sent if the window has
    // gone by the time the ad step finishes.
    const RewardType type = claimType;
    const int id = claimId;
    Abroad2Manager::Instance()->showAD(
        gold_ ? "getGold" : "getMoney", [type, id, release] { CGReceiveReward::sendStaticMsg(type, id, release); },
        release);
}

void Abroad2ClaimWindow::Release() {
    claiming_ = false;
    if (Abroad2ClaimCtrl* v = view()) abroad2::SetInteractable(v->getBtn.get(), true);
    // Redrawn because the balance and the claim count may have changed while the claim was out,
    // and with them the video mark and the progress.
    RefreshData();
}

void Abroad2ClaimWindow::OnCloseBtn() {
    // A claim on its way closes the window itself when it is answered.
    if (claiming_ || !isOpen()) return;
    // Listeners are told while the window is still open, before CloseSelf.
    Abroad2Manager::closeRewardEvent.BroadCastEvent();
    RedPacketSoundManager::Click();
    CloseSelf();
}

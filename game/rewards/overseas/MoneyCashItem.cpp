/*
 * Fills a money offer from its model with the country's pictures and answers its taps. init sets
 * pictures and texts, lets refreshTips match the buttons to the player's order, then adds the
 * click handlers; those for buying and for the notice ask Abroad2Manager about the payout at the
 * moment of the tap.
 */
#include "game/rewards/overseas/MoneyCashItem.h"

#include "engine/ComponentRegistry.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"

ENGINE_REGISTER_COMPONENT(MoneyCashItem, bg, icon, amountText, costText, tipsText, tips, cashBtn, detailBtn, tipsBtn,
                          hand);

namespace {
void PaidOutTip() { abroad2::ShowTip(abroad2::Text("abroad58")); }
}  // namespace

void MoneyCashItem::init(const BCashModel& model) {
    Abroad2Manager* m = Abroad2Manager::Instance();
    id = model.cashId;
    currModel = model;
    if (auto sprite = m->getMoneyBgInCountriesByLanguage(); sprite && bg) bg->sprite = sprite;
    if (auto sprite = m->getMoneyIconInCountriesByLanguage(); sprite && icon) icon->sprite = sprite;
    // The background, not the icon, is the sprite passed on with the model.
    currModelSprite = bg ? bg->sprite : nullptr;
    abroad2::SetText(amountText.get(), m->CurrencyText(model.cashAmount));
    abroad2::SetActive(hand.get(), model.auto_ == 1);
    abroad2::SetText(costText.get(), m->MoneyText(model.cost));
    refreshTips();
    engine::Ref<MoneyCashItem> self = this;
    if (detailBtn) detailBtn->onClick.AddListener([self] {
        if (self) Abroad2Manager::Instance()->handleDetailBtn(self->currModel, self->currModelSprite);
    });
    if (cashBtn) cashBtn->onClick.AddListener([self] {
        if (!self) return;
        Abroad2Manager* manager = Abroad2Manager::Instance();
        // The payout may have come since the last refreshTips, with the buy button still showing.
        if (manager->HasPaidOut(self->id)) PaidOutTip();
        else manager->handleCashBtn(self->currModel, self->currModelSprite);
    });
    abroad2::OnClick(tipsBtn.get(), [self] {
        if (self && Abroad2Manager::Instance()->HasPaidOut(self->id)) PaidOutTip();
    });
}

void MoneyCashItem::refreshTips() {
    const bool marked = ShowOrderMark();
    // Asked again because ShowOrderMark is also true for an open order, and the notice button
    // belongs to paid-out ones alone.
    const bool paid = Abroad2Manager::Instance()->HasPaidOut(id);
    abroad2::SetActive(tipsBtn.get(), paid);
    if (marked) abroad2::SetActive(hand.get(), false);
    else abroad2::SetActive(hand.get(), currModel.auto_ == 1);
}

/*
 * Fills a gold offer from its model and sends taps to Abroad2Manager. init picks the icon, keeps
 * the sprite shown next to the model, sets the texts and the order mark, then hooks up the
 * buttons, whose handlers pass that model and sprite on.
 */
#include "game/rewards/overseas/CoinCashItem.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"

ENGINE_REGISTER_COMPONENT(CoinCashItem, bg, icon, amountText, costText, tipsText, tips, cashBtn, detailBtn);

namespace {

// An entry of a list; the first one (logged) for an index outside it.
engine::ui::SpritePtr Pick(const std::vector<engine::ui::SpritePtr>& list, long index, const char* what) {
    if (list.empty()) return nullptr;
    // The index is signed, so a cashId below the gold range arrives here as a negative number and
    // gets the first picture.
    if (index < 0 || size_t(index) >= list.size()) {
        engine::Log::Warning(engine::Concat("CoinCashItem: no ", what, " at ", index, "; the first one"));
        return list.front();
    }
    return list[size_t(index)];
}

engine::ui::SpritePtr OfferIcon(const Abroad2Manager& m, const BCashModel& model) {
    const long open = long(m.openPayPage.size());
    if (m.payTypePage.empty())
        return Pick(m.coinIcons, long(model.cashId) - long(m.cashMoneyPage.size()) - 1, "gold icon");
    // Counts gold offers from 1 after the last money offer. With last money cashId 6 and 2 open
    // pay types, cashId 8 gives k = 2 and the second pay type's picture, cashId 9 gives k = 3 and
    // coinIcons[0].
    const long k = m.cashMoneyPage.empty() ? model.cashId : model.cashId - m.cashMoneyPage.back().cashId;
    if (k >= 1 && k <= open) return Pick(m.cashBgs, m.openPayPage[size_t(k - 1)].id - 1, "pay-type picture");
    return Pick(m.coinIcons, k - open - 1, "gold icon");
}

}  // namespace

void CoinCashItem::init(const BCashModel& model) {
    Abroad2Manager* m = Abroad2Manager::Instance();
    id = model.cashId;
    currModel = model;
    if (auto sprite = OfferIcon(*m, model); sprite && icon) icon->sprite = sprite;
    // Read back from the icon, so it is the sprite really shown, even when OfferIcon found none.
    currModelSprite = icon ? icon->sprite : nullptr;
    // In the country's own precision: "$0.50" is no "$1".
    abroad2::SetText(amountText.get(), m->CurrencyText(model.cashAmount));
    abroad2::SetText(costText.get(), abroad2::Whole(model.cost));
    refreshTips();
    engine::Ref<CoinCashItem> self = this;
    if (cashBtn) cashBtn->onClick.AddListener([self] {
        if (self) Abroad2Manager::Instance()->handleCashBtn(self->currModel, self->currModelSprite);
    });
    if (detailBtn) detailBtn->onClick.AddListener([self] {
        if (self) Abroad2Manager::Instance()->handleDetailBtn(self->currModel, self->currModelSprite);
    });
}

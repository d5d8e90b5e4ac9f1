/*
 * Fills a cash-out list for gold or money, with gold_ choosing the balance, the offers and the
 * change event. Loading draws the balance, subscribes to its changes, then builds one item per
 * offer from top to bottom and enters the items in the manager's lists. Closing destroys the items
 * and empties the manager's list for that currency, so both sides must be kept in step.
 */
#include "game/rewards/overseas/Abroad2CashListWindow.h"

#include "engine/Log.h"
#include "engine/Text.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/net/messages/GCLogin.h"
#include "game/rewards/overseas/Abroad2HelpWindow.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Ui.h"
#include "game/rewards/overseas/CoinCashItem.h"
#include "game/rewards/overseas/MoneyCashItem.h"

void Abroad2CashListWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    Abroad2CashListCtrl* v = view();
    if (!v) return;
    Abroad2Manager* m = Abroad2Manager::Instance();
    // The handlers below hold the window weakly: once it is gone, lock() gives null and they do
    // nothing.
    std::weak_ptr<WindowBase> w = weak_from_this();
    if (v->icon && !gold_)
        if (auto sprite = m->getMoneyIconInCountriesByLanguage()) v->icon->sprite = sprite;
    ShowBalance();
    auto& change = gold_ ? vesk::GCLogin::goldChangeEvent : vesk::GCLogin::moneyChangeEvent;
    v->AutoRelease(change.Subscribe({v, [w] {
        if (auto self = std::static_pointer_cast<Abroad2CashListWindow>(w.lock())) self->ShowBalance();
    }}));
    abroad2::OnClick(v->helpBtn.get(), [] { vesk::uiframework::GameUIManager::GetInstance()->OpenUI<Abroad2HelpWindow>(); });
    abroad2::OnClick(v->returnBtn.get(), [w] {
        if (auto self = w.lock()) self->CloseSelf();
    });

    // Organic installs see only the money offers made for them.
    std::vector<const BCashModel*> offers;
    const bool organic = !gold_ && Abroad2Manager::IsOrganic();
    for (const BCashModel& o : gold_ ? m->cashGoldPage : m->cashMoneyPage)
        if (!organic || o.naturalOn != 0) offers.push_back(&o);
    if (!v->itemTemplate || !v->itemParent) return;
    const float height = v->itemParent->rectSize().y;
    // y is the top edge of the next item, measured from the middle of the list. With a height of
    // 600, items of 180 and spacing 24, the centres are 210, 6 and -198; a fourth item would end
    // at -492, below -300, and is dropped.
    float y = height / 2;
    for (const BCashModel* o : offers) {
        engine::GameObject* go = engine::Instantiate(v->itemTemplate, v->itemParent.get());
        auto* item = go ? go->GetComponent<CashItemBase>() : nullptr;
        if (!item) {
            if (go) engine::Destroy(go);
            engine::Log::Error("Abroad2CashListWindow: the item template has no offer item");
            return;
        }
        const float h = go->transform()->rectSize().y;
        // The first item is placed even if it is taller than the list, so a short list still shows
        // an offer.
        if (y - h < -height / 2 && !items_.empty()) {
            // More offers than the list holds: the rest stay out of sight.
            engine::Log::Warning(engine::Concat("Abroad2CashListWindow: ", offers.size(), " offers, ", items_.size(), " shown"));
            engine::Destroy(go);
            break;
        }
        go->transform()->anchoredPosition = {0, y - h / 2};
        y -= h + v->itemSpacing;
        item->init(*o);
        items_.push_back(item);
    }
    // The item's real type, not gold_, decides which manager list it joins.
    for (auto& item : items_) {
        if (auto* money = dynamic_cast<MoneyCashItem*>(item.get())) m->moneyCashItems.push_back(money);
        if (auto* coin = dynamic_cast<CoinCashItem*>(item.get())) m->coinCashItems.push_back(coin);
    }
}

void Abroad2CashListWindow::ShowBalance() {
    Abroad2CashListCtrl* v = view();
    if (!v) return;
    Abroad2Manager* m = Abroad2Manager::Instance();
    abroad2::SetText(v->moneyNum.get(), gold_ ? engine::ToString(m->gcLogin.currentGold) : m->CurrencyText(m->gcLogin.sumCash));
}

void Abroad2CashListWindow::OnClose() {
    WindowBase::OnClose();
    Abroad2Manager* m = Abroad2Manager::Instance();
    for (auto& item : items_)
        if (item) engine::Destroy(item->gameObject());
    // The manager's list is emptied along with items_, or it would go on naming destroyed items.
    items_.clear();
    if (gold_) m->coinCashItems.clear();
    else m->moneyCashItems.clear();
}

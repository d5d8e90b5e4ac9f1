#include "game/rewards/overseas/Abroad2BubbleWindow.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "game/ads/AdShowListener.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "game/net/messages/b/CGReceiveReward.h"
#include "game/rewards/Abroad2RedMoveManager.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"
#include "game/rewards/RedPacketSoundManager.h"

ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2BubbleCtrl", Abroad2BubbleCtrl, "vesk.uiframework.UICtrlBase", closeBtn,
                                     itemList, slider, sliderValue, extraIcon);
UIFRAMEWORK_REGISTER_WINDOW(Abroad2BubbleWindow);

namespace {
template <class W>
auto Weak(W* w) {
    return std::weak_ptr<Abroad2BubbleWindow>(std::static_pointer_cast<Abroad2BubbleWindow>(w->shared_from_this()));
}
}  // namespace

void Abroad2BubbleWindow::OnLoadSuccess() {
    WindowBase::OnLoadSuccess();
    canNext = true;  // a window of its own: nothing of an earlier one holds it
    Abroad2BubbleCtrl* v = view();
    if (!v || !v->itemList) return;
    Abroad2Manager* m = Abroad2Manager::Instance();
    auto w = Weak(this);
    if (v->closeBtn) v->closeBtn->onClick.AddListener([w] {
        if (auto self = w.lock()) self->OnCloseBtn();
    });
    if (v->extraIcon)
        if (auto icon = m->getMoneyIconInCountriesByLanguage()) v->extraIcon->sprite = icon;
    midPosition = v->itemList->position();

    std::vector<engine::Ref<BubbleItem>> all;
    for (int i = 0; i < v->itemList->childCount(); ++i)
        if (auto* card = v->itemList->GetChild(i)->gameObject()->GetComponent<BubbleItem>()) all.push_back(card);
    m->bubbleItems = all;
    // The places, in random order.
    std::vector<engine::Vector2> places;
    for (auto& c : all) places.push_back(c->transform()->anchoredPosition);
    randomPositionList.clear();
    while (!places.empty()) {
        const int k = engine::Random::Range(0, int(places.size()));
        randomPositionList.push_back(places[size_t(k)]);
        places.erase(places.begin() + k);
    }

    const std::vector<BubbleModel>& page = m->bubblePage;
    if (page.size() > all.size())
        engine::Log::Error(engine::Concat("Abroad2BubbleWindow: ", page.size(), " bubbles for ", all.size(), " cards"));
    cards_.clear();
    for (size_t i = 0; i < all.size(); ++i) {
        BubbleItem* card = all[i].get();
        if (i >= page.size()) {
            card->gameObject()->SetActive(false);
            continue;
        }
        card->Init(page[i]);
        card->onTap = [w](BubbleItem* c) {
            if (auto self = w.lock()) self->Tap(c);
        };
        size_t place = size_t(card->id - 1);
        if (card->id < 1 || place >= randomPositionList.size()) {
            engine::Log::Error(engine::Concat("Abroad2BubbleWindow: bubble id ", card->id, " has no place; card ", i + 1, "'s"));
            place = i;
        }
        cards_.push_back(card);
        ++dealing_;
        card->Deal(midPosition, randomPositionList[place], [w] {
            auto self = w.lock();
            if (!self || --self->dealing_ > 0) return;
            // Everything was taken before: the extra is what is left.
            if (self->canExtra && canNext && !self->isReceivedExtra) self->TakeExtra();
        });
    }
    RefreshProgress();
    v->AutoRelease(Abroad2Manager::refreshBubbleModelEvent.Subscribe({v, [w] {
        if (auto self = w.lock()) self->RefreshProgress();
    }}));
    v->AutoRelease(Abroad2Manager::redMoveEndEevent.Subscribe({v, [w] {
        if (auto self = w.lock()) self->NextState();
    }}));
}

void Abroad2BubbleWindow::OnClose() {
    WindowBase::OnClose();
    Abroad2Manager::Instance()->bubbleItems.clear();
}

void Abroad2BubbleWindow::OnCloseBtn() {
    if (!canNext || !isOpen()) return;
    RedPacketSoundManager::Click();
    CloseSelf();
}

void Abroad2BubbleWindow::RefreshProgress() {
    Abroad2Manager* m = Abroad2Manager::Instance();
    receiveNum = 0;
    for (auto& c : cards_) {
        if (!c) continue;
        for (const BubbleModel& b : m->bubblePage)
            if (b.id == c->id) c->SetStatus(b.status);
        receiveNum += c->status == 1 ? 1 : 0;
    }
    const int count = int(cards_.size());
    Abroad2BubbleCtrl* v = view();
    if (v) {
        abroad2::SetText(v->sliderValue.get(), engine::Concat(receiveNum, "/", count));
        abroad2::SetActive(v->slider.get(), count > 0);
        if (v->slider && count > 0) v->slider->fillAmount = float(receiveNum) / float(count);
    }
    if (count > 0 && receiveNum == count) canExtra = true;
}

void Abroad2BubbleWindow::Tap(BubbleItem* card) {
    if (!isOpen() || card->isActive || !card->canClick || !canNext) return;
    RedPacketSoundManager::Click();
    Abroad2Manager* m = Abroad2Manager::Instance();
    m->currType = RewardType::Bubble;
    m->unclaimedRewardNum = card->amountNum;
    m->rewardID = card->id;
    if (card->status == 1) {
        abroad2::ShowTip(abroad2::Text("abroad29"));
        return;
    }
    auto w = Weak(this);
    engine::Ref<BubbleItem> ref = card;
    const int id = card->id;
    auto listener = std::make_shared<VeskGames::ad::AdShowListener>();
    listener->onCloseListener = [w, ref, id](const std::string&, VeskGames::ad::AdInfo*) {
        auto self = w.lock();
        if (!self || !self->isOpen()) return;
        canNext = false;
        if (ref) {
            ref->TurnUp();
            Abroad2RedMoveManager::Instance()->startPosition = ref->transform()->position();
        }
        CGReceiveReward::sendStaticMsg(RewardType::Bubble, id, [w, ref] {
            // Not paid: the card may be tried again.
            canNext = true;
            if (ref) ref->TurnDown();
        });
    };
    Abroad2Manager::showRewardAD(card->type == 2 ? "getGold" : "getMoney", listener, true, false);
}

void Abroad2BubbleWindow::NextState() {
    canNext = true;
    if (isReceivedExtra) {
        CloseSelf();
        return;
    }
    if (canExtra) TakeExtra();
}

void Abroad2BubbleWindow::TakeExtra() {
    if (!canNext) return;
    canNext = false;
    canExtra = false;
    if (Abroad2BubbleCtrl* v = view(); v && v->extraIcon)
        Abroad2RedMoveManager::Instance()->startPosition = v->extraIcon->transform()->position();
    isReceivedExtra = true;
    auto w = Weak(this);
    CGReceiveReward::sendStaticMsg(RewardType::BubbleAccumulate, 0, [w] {
        canNext = true;
        if (auto self = w.lock()) {
            self->isReceivedExtra = false;
            self->canExtra = true;
        }
    });
}

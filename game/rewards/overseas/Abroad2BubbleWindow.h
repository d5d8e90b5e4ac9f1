// The bubble card game: the cards of the bubble page are dealt face down
// to shuffled places; each card pays its bubble after a rewarded video of
// its own (not counted by the claim gate), and once every card is taken the
// extra reward is claimed without one. Between a claimed card and the end of
// its fly-in nothing else may be taken and the window stays open.
#pragma once
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"
#include "game/rewards/overseas/BubbleItem.h"

class Abroad2BubbleCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::ui::Button> closeBtn;
    engine::Ref<engine::Transform> itemList;  // the cards are its children
    engine::Ref<engine::ui::Image> slider;
    engine::Ref<engine::ui::Text> sliderValue;
    engine::Ref<engine::ui::Image> extraIcon;
};

class Abroad2BubbleWindow : public vesk::uiframework::WindowBase {
public:
    int receiveNum = 0;
    bool canExtra = false;
    bool isReceivedExtra = false;
    static inline engine::Vector3 midPosition;
    static inline std::vector<engine::Vector2> randomPositionList;
    static inline bool canNext = true;

    void OnLoadSuccess() override;
    void OnClose() override;
    bool OnBackKey() override {
        OnCloseBtn();
        return true;
    }
    void OnCloseBtn();
    Abroad2BubbleCtrl* view() const { return dynamic_cast<Abroad2BubbleCtrl*>(CtrlBase()); }
    // The cards in play (those with a bubble).
    const std::vector<engine::Ref<BubbleItem>>& cards() const { return cards_; }

private:
    void RefreshProgress();
    void NextState();
    void TakeExtra();
    void Tap(BubbleItem* card);
    std::vector<engine::Ref<BubbleItem>> cards_;
    int dealing_ = 0;
};

// What the two claim windows share (Abroad2GetMoneyWindow for money,
// Abroad2GetCoinWindow for gold): the amount offered, the way to the next
// offer (a bar and what is left, or the exchange button once it is
// reached), and the get button, which claims through the rewarded-video
// gate. The window keeps the claim it was opened for: an offer arriving
// while it is open does not change what it claims. While the claim runs
// (video, request) the get and close buttons wait; a video that did not
// pay or a request that failed gives them back, and the reply closes the
// window. Closing without claiming raises closeRewardEvent.
#pragma once
#include <string>

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"
#include "game/net/messages/b/RewardType.h"

class Abroad2ClaimCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::ui::Text> amountNum;  // moneyNum / coinNum
    engine::Ref<engine::ui::Button> getBtn;
    engine::Ref<engine::GameObject> videoMark;  // on getBtn: this claim needs a video
    engine::Ref<engine::ui::Text> tipsText;
    engine::Ref<engine::GameObject> sliderObj;  // the whole bar
    engine::Ref<engine::ui::Image> sliderImg;   // its fill
    engine::Ref<engine::ui::Text> sliderText;
    engine::Ref<engine::ui::Button> exchangeBtn;
    engine::Ref<engine::ui::Button> closeBtn;
    engine::Ref<engine::ui::Image> icon;       // the country's money background
    engine::Ref<engine::ui::Image> moneyIcon;  // the country's money
};

class Abroad2ClaimWindow : public vesk::uiframework::WindowBase {
public:
    explicit Abroad2ClaimWindow(bool gold) : gold_(gold) {}

    void OnLoadSuccess() override;
    void RefreshData() override;
    bool OnBackKey() override {
        OnCloseBtn();
        return true;
    }
    void OnCloseBtn();
    void OnGetBtn();
    Abroad2ClaimCtrl* view() const { return dynamic_cast<Abroad2ClaimCtrl*>(CtrlBase()); }

    // What this window claims (taken when it opened).
    RewardType claimType = RewardType::Cash;
    int claimId = 0;
    double amount = 0;
    bool claiming() const { return claiming_; }

private:
    void Release();
    bool gold_;
    bool claiming_ = false;
};

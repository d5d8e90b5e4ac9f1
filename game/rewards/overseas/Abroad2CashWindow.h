// An order's current step: what the offer pays, the step's text (hours,
// videos and amount highlighted), the videos done of the step's videos, its
// countdown, and the button that moves the order on ("/b/cash" CashNext
// when the step's videos are done or its countdown is over; a failed order
// applies again). The order comes from the server; this window never
// changes it, and shows nothing it cannot check against the offer's
// template (an unknown step hides the step texts and the bar).
#pragma once
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"

class CountData;

class Abroad2CashCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::ui::Text> orderNum;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::GameObject> adObj;  // the whole bar
    engine::Ref<engine::ui::Image> adBar;   // its fill
    engine::Ref<engine::ui::Text> adText;
    engine::Ref<engine::GameObject> timeObj;
    engine::Ref<engine::ui::Text> timeText;
    std::vector<engine::Ref<engine::GameObject>> stepPanels;  // steps 0 to 4
    std::vector<engine::Ref<engine::ui::Text>> stepTexts;
    engine::Ref<engine::GameObject> failPanel;
    engine::Ref<engine::ui::Text> failText;
    engine::Ref<engine::ui::Button> nextBtn;
    engine::Ref<engine::ui::Text> nextText;
    engine::Ref<engine::ui::Button> closeBtn;
};

class Abroad2CashWindow : public vesk::uiframework::WindowBase {
public:
    int cashId = 0;
    int stepId = 0;
    int state = 0;
    int maxAdNum = 0;
    int maxTime = 0;  // hours
    double orderNum = 0;  // what the offer pays
    int surplusAd = 0;

    void OnLoadSuccess() override;
    void RefreshData() override;
    void OnNext();
    bool sending() const { return sending_; }
    Abroad2CashCtrl* view() const { return dynamic_cast<Abroad2CashCtrl*>(CtrlBase()); }

private:
    void OnCount(CountData* count);
    void Release();
    bool sending_ = false;
};

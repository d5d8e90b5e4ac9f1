// The phone prize's order at its step: the level goal and videos of step 0,
// the activation videos of step 1, the queue place and the videos that
// skip it at step 2, the videos that re-activate a timed-out step 3, or
// the failure of a step 1 that timed out; the step's countdown; the offer's
// days. Next moves the order on when the step's conditions are met: step
// 0 asks for the delivery address (Abroad2PhoneOrderWindow), the others
// send "/b/cash" PhoneNext with the step, one request at a time. The server
// decides every step; the window shows what it reports, and nothing of a
// step its template does not cover.
#pragma once
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"

class CountData;

class Abroad2PhoneCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::ui::Text> timeTips;  // the offer's first and last day
    engine::Ref<engine::ui::Text> phoneDownTimeText;
    engine::Ref<engine::GameObject> timeObj;  // the countdown's row
    engine::Ref<engine::ui::Button> nextBtn;
    engine::Ref<engine::ui::Text> nextText;
    engine::Ref<engine::ui::Button> closeBtn;
    engine::Ref<engine::GameObject> step0, step1, step2, step3, step4;
    engine::Ref<engine::GameObject> slider;  // the video bar
    engine::Ref<engine::ui::Image> adSlider;
    engine::Ref<engine::ui::Text> adSliderValue;
    engine::Ref<engine::GameObject> goalBar;  // the level bar
    engine::Ref<engine::ui::Image> goalSlider;
    engine::Ref<engine::ui::Text> goalSliderValue;
    engine::Ref<engine::ui::Text> goalTitle, adTitle;
    engine::Ref<engine::ui::Text> tips1, tips2, tips3, tips4;
};

class Abroad2PhoneWindow : public vesk::uiframework::WindowBase {
public:
    int stepId = 0;
    int maxGoalNum = 0;  // the level goal
    int maxAdNum = 0;    // videos of the step
    int surplusAd = 0;   // videos still owed
    int state = 0;       // the order's type

    void OnLoadSuccess() override;
    void RefreshData() override;
    void OnNext();
    bool sending() const { return sending_; }
    Abroad2PhoneCtrl* view() const { return dynamic_cast<Abroad2PhoneCtrl*>(CtrlBase()); }

private:
    void OnCount(CountData* count);
    void Release();
    bool sending_ = false;
};

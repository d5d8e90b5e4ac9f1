// Base of the puzzle's pop-up windows. Each window template carries one
// (a subclass) on its root; UIManager loads it once and then only shows
// and hides it, so a window keeps its state between showings.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frame/UIEventData.h"
#include "game/frame/WindowType.h"

class UIWindowBase : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> mask;  // set by the template, unused here
    std::vector<engine::Ref<engine::ui::Button>> closeBtn;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;  // faded by the animations
    engine::Ref<engine::Transform> WindowContent;  // scaled by the animations
    WindowType curType = WindowType::SettingWindow;

    // Played when a close button is pressed. The frame knows no sounds: the
    // game sets it at start-up (the puzzle's button sound); null is silent.
    inline static void (*clickSound)() = nullptr;

    // Once, right after loading.
    virtual void OnInit(WindowType _WindowType);
    // At every show.
    virtual void OnShow(std::shared_ptr<UIEventData> _data);
    virtual void InitView(std::shared_ptr<UIEventData> _data);
    virtual void InitBtn();
    // Runs as soon as the hide starts, before the hide animation ends.
    virtual void OnHide();
    virtual bool ShouldAnimation();
    virtual void DoShowAnimation();
    // Deactivates the window when the scaling ends, then calls `_call`.
    virtual void DoHideAnimation(std::function<void()> _call);
    virtual void CloseWindow();
    // The button Enter presses: the window's main answer. The base closes.
    virtual engine::ui::Button* DefaultButton();
    // The back key with this window on top: its close button is pressed, as
    // a finger would (nothing while that button is inert or the window is
    // already closing); a window without one closes.
    virtual void OnBackKey();

private:
    void StopAnimations();
};

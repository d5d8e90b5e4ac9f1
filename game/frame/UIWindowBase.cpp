/*
 * Default behaviour of a window: wiring its close buttons, animating it in and out, and answering
 * the back key. Closing goes through UIManager::HideWindow, which records the request and then
 * calls back into DoHideAnimation and OnHide.
 */
#include "game/frame/UIWindowBase.h"

#include "engine/ComponentRegistry.h"
#include "engine/tween/DOTween.h"
#include "game/frame/UIManager.h"

ENGINE_REGISTER_COMPONENT(UIWindowBase, mask, closeBtn, canvasGroup, WindowContent);

void UIWindowBase::OnInit(WindowType _WindowType) {
    curType = _WindowType;
    InitBtn();
}

void UIWindowBase::OnShow(std::shared_ptr<UIEventData> _data) { InitView(std::move(_data)); }

void UIWindowBase::InitView(std::shared_ptr<UIEventData>) {}

void UIWindowBase::InitBtn() {
    for (auto& btn : closeBtn) {
        if (!btn) continue;
        btn->onClick.AddListener([this] {
            CloseWindow();
            if (clickSound) clickSound();
        });
    }
}

void UIWindowBase::OnHide() {}

// An override returning false makes UIManager switch the object on and off directly, without start
// values or tweens.
bool UIWindowBase::ShouldAnimation() { return true; }

// A show that interrupts a hide (or the reverse) must not let the old
// tween finish: a late hide completion would switch the shown window off.
void UIWindowBase::StopAnimations() {
    if (canvasGroup) engine::DOKill(canvasGroup.get());
    if (WindowContent) engine::DOKill(WindowContent.get());
}

void UIWindowBase::DoShowAnimation() {
    StopAnimations();
    if (canvasGroup) engine::DOFade(canvasGroup.get(), 1.0f, 0.2f);
    // Tweens run from the current values, so reopening halfway through a hide grows from the size
    // reached.
    if (WindowContent) engine::DOScale(WindowContent.get(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
}

void UIWindowBase::DoHideAnimation(std::function<void()> _call) {
    StopAnimations();
    if (canvasGroup) engine::DOFade(canvasGroup.get(), 0.0f, 0.2f);
    // Held weakly because the object may be destroyed before the tween completes. It is switched
    // off before the callback runs.
    auto finish = [go = engine::Ref<engine::GameObject>(gameObject()), call = std::move(_call)] {
        if (go) go->SetActive(false);
        if (call) call();
    };
    if (WindowContent)
        engine::DOScale(WindowContent.get(), 0.0f, 0.2f).OnComplete(std::move(finish));
    else
        finish();  // nothing to scale: a template without content hides at once
}

void UIWindowBase::CloseWindow() { UIManager::Instance()->HideWindow(curType); }

engine::ui::Button* UIWindowBase::DefaultButton() {
    for (auto& b : closeBtn)
        if (b) return b.get();
    return nullptr;
}

void UIWindowBase::OnBackKey() {
    // HideWindow clears interactable and ShowWindow sets it again.
    if (canvasGroup && !canvasGroup->interactable) return;  // already closing
    for (auto& b : closeBtn) {
        if (!b || !b->gameObject()->activeInHierarchy()) continue;
        // Pressing the button, rather than closing directly, also runs its other listeners and the
        // click sound.
        b->Press();
        return;
    }
    CloseWindow();
}

/*
 * Loads windows on demand, shows and hides them, and passes a back press to the topmost one.
 * Showing and hiding append to one request list, and IsShowing answers from the newest entry for a
 * type, not from whether the object is active. A new window gets OnInit once, then OnShow and its
 * animation at each show. TopWindow combines the list with child order, so both must be kept in
 * step.
 */
#include "game/frame/UIManager.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "game/frame/BackKey.h"

ENGINE_REGISTER_COMPONENT(UIManager, mask, coinPanel);

void UIManager::Awake() {
    backKey_ = BackKey::Hook(BackKey::kPuzzleWindows, [self = engine::Ref<UIManager>(this)] {
        return self && self->BackPressed();
    });
}

void UIManager::OnDestroy() { backKey_.Reset(); }

bool UIManager::BackPressed() {
    UIWindowBase* w = TopWindow();
    if (!w) return false;
    w->OnBackKey();
    return true;
}

UIWindowBase* UIManager::GetWindow(WindowType type) const {
    auto it = windows.find(type);
    // Null covers both a type never loaded and an entry whose window has since been destroyed.
    return it == windows.end() ? nullptr : it->second.get();
}

UIWindowBase* UIManager::Load(WindowType type) {
    const std::string path = engine::Concat("Prefabs/UI/Window/", WindowTypeName(type));
    engine::TemplatePtr t = engine::Resources::LoadTemplate(path);
    if (!t) {
        engine::Log::Error(engine::Concat("UIManager: no window template ", path));
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(t, transform());
    UIWindowBase* w = go ? go->GetComponent<UIWindowBase>() : nullptr;
    if (!w) {
        engine::Log::Error(engine::Concat("UIManager: template ", path, " has no window component"));
        // Removes the unusable copy at once, so no stray child stays under the manager.
        if (go) engine::DestroyImmediate(go);
        return nullptr;
    }
    // Named after its type, so the window can be found by path ("Window/SettingWindow").
    go->name = WindowTypeName(type);
    windows[type] = w;
    if (w->ShouldAnimation()) {
        // Start values for the show animation, which tweens scale and opacity up to 1.
        if (w->WindowContent) w->WindowContent->localScale = {0, 0, 0};
        if (w->canvasGroup) w->canvasGroup->alpha = 0;
    }
    w->OnInit(type);
    return w;
}

void UIManager::ShowWindow(WindowType type, std::shared_ptr<UIEventData> data) {
    engine::Log::Info(engine::Concat("ShowWindow ", WindowTypeName(type)));
    // Recorded before loading, so IsShowing is true even if Load fails. The data is copied here
    // because OnShow takes the original by move below.
    requests.push_back({type, data, true});
    if (mask) mask->SetActive(true);

    UIWindowBase* w = GetWindow(type);
    if (!w) {
        windows.erase(type);  // a window destroyed with its scene is loaded again
        w = Load(type);
        if (!w) return;
    }
    w->gameObject()->SetActive(true);
    // A window takes presses again once it is shown (see HideWindow).
    if (w->canvasGroup) w->canvasGroup->interactable = true;
    // The last child is drawn on top, and TopWindow searches from that end.
    w->transform()->SetAsLastSibling();
    w->OnShow(std::move(data));
    if (w->ShouldAnimation()) w->DoShowAnimation();
    if (coinPanel) coinPanel->SetAsLastSibling();
}

void UIManager::HideWindow(WindowType type) {
    UIWindowBase* w = GetWindow(type);
    if (!w) {
        // Shown while its template was missing: only the record changes.
        if (IsShowing(type)) {
            requests.push_back({type, nullptr, false});
            return;
        }
        engine::Log::Info(engine::Concat("没有Type", WindowTypeName(type)));
        return;
    }
    // Recorded before the animation, so TopWindow passes over a window that is still shrinking and
    // a back press reaches the one beneath.
    requests.push_back({type, nullptr, false});
    // A closing window still shows while it shrinks; its buttons must not
    // act a second time meanwhile.
    if (w->canvasGroup) w->canvasGroup->interactable = false;
    if (w->ShouldAnimation()) {
        w->DoHideAnimation([self = engine::Ref<UIManager>(this)] {
            if (self) self->HideHandler();
        });
    } else {
        w->gameObject()->SetActive(false);
        HideHandler();
    }
    // For an animated window this normally runs as the tween starts, while the object is still
    // active.
    w->OnHide();
}

// Hiding leaves the mask on: no operation of the manager switches it off.
void UIManager::HideHandler() {
    if (mask) mask->SetActive(true);
}

UIWindowBase* UIManager::TopWindow() const {
    engine::Transform* t = transform();
    for (int i = t->childCount() - 1; i >= 0; --i) {
        engine::GameObject* go = t->GetChild(i)->gameObject();
        if (!go->activeSelf()) continue;
        auto* w = go->GetComponent<UIWindowBase>();
        // An active window still fails here if it is closing or is not the one registered for its
        // type.
        if (w && IsShowing(w->curType) && GetWindow(w->curType) == w) return w;
    }
    return nullptr;
}

bool UIManager::IsShowing(WindowType type) const {
    // Newest first: after show, hide, show of one type, the last entry decides and the result is
    // true.
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
        if (it->type == type) return it->show;
    return false;
}

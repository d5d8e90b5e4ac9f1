// The root component of a reward window's view: the designer's settings of
// the window (priority, open and close animation and their times, the
// background mask) and the view's own event subscriptions, which end with
// the view. View classes derive from it and look their controls up in
// BindControls():
//
//   class Abroad2CashCtrl : public vesk::uiframework::UICtrlBase { ... };
//   ENGINE_REGISTER_COMPONENT_DERIVED_AS("Abroad2CashCtrl", Abroad2CashCtrl,
//                                        "vesk.uiframework.UICtrlBase", closeBtn, ...);
//
// Templates give the enumerations as numbers ("WindowPriority": 15).
#pragma once
#include <memory>

#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "game/frame/events/FEvent.h"
#include "game/frame/events/UIFEventAutoRelease.h"
#include "game/frame/uiframework/EWindowAnim.h"
#include "game/frame/uiframework/EWindowPriority.h"
#include "game/frame/uiframework/UIAction.h"

namespace vesk::uiframework {

class WindowBase;

class UICtrlBase : public UIFEventAutoRelease {
public:
    engine::Ref<engine::ui::Canvas> ctrlCanvas;
    EWindowPriority WindowPriority = EWindowPriority::UILayer0;
    EWindowAnim WindowOpenAnim = EWindowAnim::None;
    float OpenAnimTime = 0.25f;
    EWindowAnim WindowCloseAnim = EWindowAnim::None;
    float CloseAnimTime = 0.25f;
    // Run every frame while the view lives.
    FEvent<> updateAction;
    bool m_UseMask = false;
    float m_MaskAlpha = 0.75f;

    ~UICtrlBase() override;

    virtual void BindControls() {}
    void AddUpdateAction(const UIAction<>& action);

    // The view's canvas (made when the template has none) and its input
    // receiver: a view takes clicks through its own receiver, which closing
    // switches off.
    engine::ui::Canvas* EnsureCanvas();

    void Awake() override;
    void Update() override;

private:
    friend class WindowBase;
    // The window this view shows lives at least as long as the view: its
    // buttons, per-frame actions and subscriptions call into it, also while
    // the view shrinks after the window closed.
    std::shared_ptr<WindowBase> window_;
};

}  // namespace vesk::uiframework

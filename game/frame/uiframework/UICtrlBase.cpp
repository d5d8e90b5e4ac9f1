/*
 * Prepares a window's view as it wakes and drives its per-frame actions. Awake readies the canvas
 * and click receiver before the derived view binds its controls, and Update then broadcasts to the
 * actions added so far.
 */
#include "game/frame/uiframework/UICtrlBase.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/frame/uiframework/WindowBase.h"

namespace vesk::uiframework {

ENGINE_REGISTER_COMPONENT_AS("vesk.uiframework.UICtrlBase", UICtrlBase, ctrlCanvas, WindowPriority, WindowOpenAnim,
                             OpenAnimTime, WindowCloseAnim, CloseAnimTime, m_UseMask, m_MaskAlpha);

UICtrlBase::~UICtrlBase() = default;

engine::ui::Canvas* UICtrlBase::EnsureCanvas() {
    // Can run repeatedly: a canvas already set is kept, then one on this node is taken, and only
    // failing both is one added.
    if (!ctrlCanvas) ctrlCanvas = gameObject()->GetComponent<engine::ui::Canvas>();
    if (!ctrlCanvas) ctrlCanvas = gameObject()->AddComponent<engine::ui::Canvas>();
    if (!gameObject()->GetComponent<engine::ui::GraphicRaycaster>())
        gameObject()->AddComponent<engine::ui::GraphicRaycaster>();
    return ctrlCanvas.get();
}

void UICtrlBase::Awake() {
    EnsureCanvas();
    BindControls();
}

void UICtrlBase::Update() { updateAction.BroadCastEvent(); }

void UICtrlBase::AddUpdateAction(const UIAction<>& action) { updateAction.AddEventHandler(action); }

}  // namespace vesk::uiframework

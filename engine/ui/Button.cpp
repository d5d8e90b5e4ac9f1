/*
 * Left clicks and direct calls to Press both invoke onClick, and both are dropped while the widget
 * isn't interactable.
 */
#include "engine/ui/Button.h"

#include "engine/ComponentRegistry.h"

namespace engine::ui {

void Button::OnPointerClick(input::PointerEventData& e) {
    if (e.button != input::PointerButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

ENGINE_REGISTER_COMPONENT_DERIVED(Button, Selectable);

}  // namespace engine::ui

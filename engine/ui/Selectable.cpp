/*
 * Keeps two flags, pressed and hovered, from pointer events and turns them into a tint on the
 * target graphic. Each event applies the tint at once, and LateUpdate applies it again every
 * frame, since the interactable switch or a canvas group can change without any pointer event.
 */
#include "engine/ui/Selectable.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/detail/EnumJson.h"

namespace engine::ui {

ENGINE_UI_ENUM_JSON(Selectable::Transition, {
    {Selectable::Transition::None, "None"},
    {Selectable::Transition::ColorTint, "ColorTint"},
})

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(transform());
}

void Selectable::Awake() {
    // A graphic that is already assigned wins over the one on the same object.
    if (!targetGraphic.assigned()) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Cleared here so that a widget disabled in mid-press doesn't come back looking pressed.
    pressed_ = hovered_ = false;
    if (Graphic* g = targetGraphic.get()) g->rendererTint = Color::white();
}

void Selectable::ApplyTransition() {
    if (!targetGraphic.assigned()) targetGraphic = gameObject()->GetComponent<Graphic>();
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    // The order sets the priority: disabled hides pressed, and pressed hides highlighted.
    Color c = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : hovered_ ? highlightedColor : normalColor;
    g->rendererTint = c * colorMultiplier;
}

void Selectable::LateUpdate() { ApplyTransition(); }

void Selectable::OnPointerDown(input::PointerEventData& e) {
    if (e.button != input::PointerButton::Left || !IsInteractable()) return;
    pressed_ = true;
    input::EventSystem::SetSelectedGameObject(gameObject());
    ApplyTransition();
}

void Selectable::OnPointerUp(input::PointerEventData& e) {
    // Unlike the press, the release doesn't ask IsInteractable, so a widget switched off while
    // held still lets go.
    if (e.button != input::PointerButton::Left) return;
    pressed_ = false;
    ApplyTransition();
}

void Selectable::OnPointerEnter(input::PointerEventData&) {
    // Recorded even when not interactable, so the highlight is right once the widget is switched
    // on under the pointer.
    hovered_ = true;
    ApplyTransition();
}

void Selectable::OnPointerExit(input::PointerEventData&) {
    hovered_ = false;
    ApplyTransition();
}

ENGINE_REGISTER_COMPONENT(Selectable, interactable, transition, targetGraphic, normalColor, highlightedColor,
                          pressedColor, disabledColor, colorMultiplier);

}  // namespace engine::ui

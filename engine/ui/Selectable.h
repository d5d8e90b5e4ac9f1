// Base of the widgets the player presses (Button, Toggle, InputField):
// the interactable switch (together with the canvas groups above) and the
// colour transition of the target graphic (normal, highlighted under the
// pointer, pressed, disabled), applied as the graphic's renderer tint.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Selectable : public Component,
                   public input::IPointerDownHandler,
                   public input::IPointerUpHandler,
                   public input::IPointerEnterHandler,
                   public input::IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;

    // Own switch, active and enabled, and every canvas group above allows it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(input::PointerEventData& e) override;
    void OnPointerUp(input::PointerEventData& e) override;
    void OnPointerEnter(input::PointerEventData& e) override;
    void OnPointerExit(input::PointerEventData& e) override;

    // Applies the transition colour now (also done every frame).
    void ApplyTransition();

private:
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace engine::ui

// A pressable widget: a click (press and release on it) while interactable
// runs every onClick listener in order.
#pragma once
#include "engine/input/EventHandlers.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public input::IPointerClickHandler {
public:
    using ButtonClickedEvent = Event<>;
    ButtonClickedEvent onClick;

    void OnPointerClick(input::PointerEventData& e) override;
    // What a click does (also for code that presses the button itself).
    void Press();
};

}  // namespace engine::ui

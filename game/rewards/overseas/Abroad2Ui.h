// What the overseas windows share: buttons that click as they all do, the
// count-up of the balance panels and safe setters for optional controls.
#pragma once
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace abroad2 {

// The click sound, then `action`.
void OnClick(engine::ui::Button* button, std::function<void()> action);
void SetText(engine::ui::Text* text, const std::string& value);
void SetActive(engine::GameObject* go, bool active);
template <class C>
void SetActive(C* component, bool active) {
    if (component) SetActive(component->gameObject(), active);
}
void SetInteractable(engine::ui::Button* button, bool on);

// A panel counting from what it shows to a new balance in 1.5 s.
struct CountUp {
    double shown = 0, end = 0, rate = 0;  // rate per second
    bool running = false;

    // The first value after zero shows at once.
    void To(double target, double seconds = 1.5);
    // One frame; true while the shown value changed.
    bool Step(float dt);
};

}  // namespace abroad2

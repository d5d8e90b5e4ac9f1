// What the reward windows of both economies share: buttons that click as
// they all do and safe setters for optional controls.
#pragma once
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace rewards {

// The click sound, then `action`.
void OnClick(engine::ui::Button* button, std::function<void()> action);
void SetText(engine::ui::Text* text, const std::string& value);
void SetActive(engine::GameObject* go, bool active);
template <class C>
void SetActive(C* component, bool active) {
    if (component) SetActive(component->gameObject(), active);
}
void SetInteractable(engine::ui::Button* button, bool on);

}  // namespace rewards

/*
 * Helpers that accept a null control, so windows can leave out optional parts; the text and active
 * setters also write only when the value differs, which spares controls refreshed often with the
 * same state.
 */
#include "game/rewards/RewardUi.h"

#include "game/rewards/RedPacketSoundManager.h"

namespace rewards {

void OnClick(engine::ui::Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.AddListener([action = std::move(action)] {
        RedPacketSoundManager::Click();
        if (action) action();
    });
}

void SetText(engine::ui::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

void SetActive(engine::GameObject* go, bool active) {
    if (go && go->activeSelf() != active) go->SetActive(active);
}

void SetInteractable(engine::ui::Button* button, bool on) {
    if (button) button->interactable = on;
}

}  // namespace rewards

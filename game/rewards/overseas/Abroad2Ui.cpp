#include "game/rewards/overseas/Abroad2Ui.h"

#include <cmath>

#include "game/rewards/RedPacketSoundManager.h"

namespace abroad2 {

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

void CountUp::To(double target, double seconds) {
    if (shown == 0) {
        shown = end = target;
        running = false;
        return;
    }
    end = target;
    rate = (end - shown) / seconds;
    running = rate != 0;
}

bool CountUp::Step(float dt) {
    if (!running) return false;
    const double step = rate * double(dt);
    if (std::abs(end - shown) <= std::abs(step)) {
        shown = end;
        running = false;
    } else {
        shown += step;
    }
    return true;
}

}  // namespace abroad2

/*
 * Sets the match of the CanvasScaler on the same object once, on waking; without a scaler it does
 * nothing.
 */
#include "game/frame/CanvasScaleFix.h"

#include "engine/ComponentRegistry.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasScaler.h"

ENGINE_REGISTER_COMPONENT(CanvasScaleFix);

float CanvasScaleFix::MatchFor(int screenWidth, int screenHeight) {
    // Integer division would turn 1440 / 1080 into 1.
    const float ratio = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    return ratio <= 1.35f ? 1.0f : 0.5f;
}

void CanvasScaleFix::Awake() {
    if (auto* scaler = gameObject()->GetComponent<engine::ui::CanvasScaler>())
        scaler->matchWidthOrHeight = MatchFor(engine::Screen::width, engine::Screen::height);
}

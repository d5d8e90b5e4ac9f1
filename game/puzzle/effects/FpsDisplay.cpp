/*
 * Counts frames against real time and writes the average to the text on the same object each time
 * an interval has filled.
 */
#include "game/puzzle/effects/FpsDisplay.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(FpsDisplay, updateInterval);

void FpsDisplay::Start() {
    text_ = gameObject()->GetComponent<engine::ui::Text>();
    lastTime_ = engine::Time::realtimeSinceStartup;
}

void FpsDisplay::Update() {
    const float now = engine::Time::realtimeSinceStartup;
    // Frames are counted from the one after the interval began.
    if (now == lastTime_) return;
    ++frames_;
    const float elapsed = now - lastTime_;
    if (elapsed < updateInterval) return;
    // Divides by the time really elapsed, not by the interval: 26 frames in 0.52 s show 50.
    if (text_) text_->text = engine::Concat("FPS：", int(float(frames_) / elapsed));
    frames_ = 0;
    lastTime_ = now;
}

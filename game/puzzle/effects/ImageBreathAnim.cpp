/*
 * Runs an endless scale tween from Start until the component is destroyed.
 */
#include "game/puzzle/effects/ImageBreathAnim.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

ENGINE_REGISTER_COMPONENT(ImageBreathAnim, durationTime);

void ImageBreathAnim::Start() {
    const engine::Vector3 s = transform()->localScale;
    // Added, not multiplied: a scale of 0.5 grows to 0.7, and z stays.
    tween_ = engine::DOScale(transform(), engine::Vector3{s.x + 0.2f, s.y + 0.2f, s.z}, durationTime)
                 .SetLoops(-1, engine::LoopType::Yoyo);
}

void ImageBreathAnim::OnDestroy() { tween_.Kill(); }

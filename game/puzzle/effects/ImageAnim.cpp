/*
 * Starts an endless scale tween and kills it with the component, since it never ends by itself.
 */
#include "game/puzzle/effects/ImageAnim.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

ENGINE_REGISTER_COMPONENT(ImageAnim, currAnimType, animValue, animDuration);

void ImageAnim::Start() {
    // Read only once, so a later change of type has no effect.
    if (currAnimType != AnimType::HuXi) return;
    tween_ = engine::DOScale(transform(), animValue, animDuration)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Yoyo);
}

void ImageAnim::OnDestroy() { tween_.Kill(); }

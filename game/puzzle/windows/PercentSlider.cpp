/*
 * Turns a value and its maximum into a fill width, measured against the bar size that Awake reads
 * once; a later resize is not followed. Each change of the fill first kills the tween running on
 * it, so the latest call wins and the action of a replaced fill is never called.
 */
#include "game/puzzle/windows/PercentSlider.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(PercentSlider, percent, tipsTop, tipsBottom, len, rectTransform, isText);

void PercentSlider::Awake() {
    if (!rectTransform) rectTransform = transform();
    size = rectTransform->rectSize();
}

void PercentSlider::init() {
    if (!len) return;
    engine::DOKill(len.get());
    len->sizeDelta = {64, 50};
}

void PercentSlider::ShowText(float curr, float max) {
    if (isText && percent) percent->text = engine::Format("{0}/{1}", curr, max);
}

void PercentSlider::setLength(float curr, float max, bool isAnim, std::function<void()> action, float time) {
    const engine::Vector2 target{getClildLength(curr, max), size.y};
    if (!isAnim) {
        ShowText(curr, max);
        if (len) {
            // A running fill must not overwrite the value set now.
            engine::DOKill(len.get());
            len->sizeDelta = target;
        }
        return;
    }
    if (!len) return;
    engine::DOKill(len.get());
    engine::Ref<PercentSlider> self = this;
    // The bar may be destroyed while the fill runs, so the callback checks its reference first; in
    // that case the action is dropped too.
    engine::DOSizeDelta(len.get(), target, time).OnComplete([self, curr, max, action = std::move(action)] {
        if (!self) return;
        self->ShowText(curr, max);
        if (action) action();
    });
}

void PercentSlider::setPercent(float curr, float max, bool isAnim, bool showText) {
    isText = showText;
    setLength(curr, max, isAnim, nullptr, 0.6f);
}

// An empty maximum means nothing to show yet, not an endless bar.
float PercentSlider::getClildLength(float curr, float max) const { return max > 0 ? curr / max * size.x : 0; }

// Shares are not clamped: 1.5 on a bar 600 wide gives 900, past its end.
float PercentSlider::getClildLength(float share) const { return size.x * share; }

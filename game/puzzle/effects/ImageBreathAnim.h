// Breathing from the element's own scale to 0.2 more and back, forever.
#pragma once

#include "engine/Component.h"
#include "engine/tween/DOTween.h"

class ImageBreathAnim : public engine::Component {
public:
    float durationTime = 1;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Tween tween_;
};

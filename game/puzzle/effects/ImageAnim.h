// Breathing of a screen element: with HuXi it scales to animValue and back,
// linearly, forever.
#pragma once

#include "engine/Component.h"
#include "engine/tween/DOTween.h"

class ImageAnim : public engine::Component {
public:
    enum class AnimType : int { None = 0, HuXi = 1 };
    AnimType currAnimType = AnimType::None;
    float animValue = 1.1f;
    float animDuration = 1.2f;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Tween tween_;
};

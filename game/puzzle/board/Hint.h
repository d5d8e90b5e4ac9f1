// The hint pulse on a tile: while enabled the tile breathes between full and
// 0.8 scale; disabling it stops the pulse and restores the scale.
#pragma once

#include "engine/Component.h"
#include "engine/tween/DOTween.h"

class Hint : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence sequence_;
};

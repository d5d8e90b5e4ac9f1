// The sky behind the screens: clouds drift left at a speed that grows with
// their size and come round again from the right at a new height.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

class Background : public engine::Component {
public:
    // Each cloud is anchored at the background's lower right corner with its
    // pivot at its own lower left, so x = 0 sits just off the right edge.
    std::vector<engine::Ref<engine::Transform>> clouds;

    void Start() override;
    void Update() override;

private:
    float Random(float min, float max);
    // Clouds use their own stream so they never change the boards a seed gives.
    uint32_t seed_ = 0x9e3779b9u;
};

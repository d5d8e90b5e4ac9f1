// Shows the frame rate, refreshed every updateInterval seconds of real time.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Text;
}

class FpsDisplay : public engine::Component {
public:
    float updateInterval = 0.5f;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::ui::Text> text_;
    float lastTime_ = 0;
    int frames_ = 0;
};

// The title screen in its first form: the play button and the high score.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class StartPanel : public engine::Component {
public:
    engine::Ref<engine::ui::Button> play;
    engine::Ref<engine::ui::Text> maxScore;

    void setMaxScore(int score);
    void setEnbal(bool value);

    void Awake() override;
};

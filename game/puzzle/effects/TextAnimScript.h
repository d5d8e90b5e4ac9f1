// The level intro: "Level N" and the target slide in from the right, hold,
// slide out to the left, and the intro removes itself. Its end starts the
// board of the level (GameManager::NewLevelB).
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Text;
}

class TextAnimScript : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txtLevel;
    engine::Ref<engine::ui::Text> txtTargetScore;
    float top = 0;
    float bottom = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Set when the intro ran to its end; a teardown of the scene does not
    // start a board.
    bool finished_ = false;
};

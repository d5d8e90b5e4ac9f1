// The score flyer: a number that rises from a popped tile, holds, flies to
// the score display and adds its score and 10 coins when it arrives.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/tween/DOTween.h"

namespace engine::ui {
class Text;
}
class StarsShow;

class ScoreAnimScript : public engine::Component {
public:
    int score = 0;
    engine::Vector2 endPos{378, 1190};
    engine::Ref<engine::ui::Text> txt;
    engine::Ref<engine::Transform> rectTransform;
    std::shared_ptr<StarsShow> starsShow;
    engine::Sequence tween;

    void Init(int score, engine::Vector3 startPos, std::shared_ptr<StarsShow> starsShow);
    void Play();
    void Complete();
    // Back to the pool without adding anything (a level that was left).
    void Cancel();

    void Awake() override;
};

// A horizontal bar whose fill (`len`) grows to a share of the bar's full
// width, at once or as a size tween, optionally with "curr/max" as text.
// The title screen uses it as its loading bar.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine::ui {
class Text;
}

class PercentSlider : public engine::Component {
public:
    engine::Ref<engine::ui::Text> percent;
    engine::Ref<engine::ui::Text> tipsTop;
    engine::Ref<engine::ui::Text> tipsBottom;
    engine::Ref<engine::Transform> len;            // the fill
    engine::Ref<engine::Transform> rectTransform;  // the bar; its own node when unset
    engine::Vector2 size;                          // the bar's full size, read at creation
    bool isText = false;

    // Back to the empty look: the fill 64 wide and 50 high.
    void init();
    // With `isAnim` the fill's size tweens in `time` seconds, then the text
    // (if `isText`) and `action` follow; without it the text and the size
    // change at once and `action` is not called.
    void setLength(float curr, float max, bool isAnim, std::function<void()> action = nullptr, float time = 0.6f);
    void setPercent(float curr, float max, bool isAnim, bool isText);
    float getClildLength(float curr, float max) const;
    float getClildLength(float percent) const;

    void Awake() override;

private:
    void ShowText(float curr, float max);
};

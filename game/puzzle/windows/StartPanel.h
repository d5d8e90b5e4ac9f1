// The title screen: settings, play and saved-runs buttons, the title, the
// high score and the loading bar. The buttons stay hidden until a caller
// allows play with setEnbal(true): the first game configuration (stored
// or remote, so the game is playable offline) or the reward login. The bar
// (in a place of its own, covering no button) fills once at the first
// frame and stays, with "Loading…", until the buttons show.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class PercentSlider;

class StartPanel : public engine::Component {
public:
    engine::Ref<engine::ui::Button> setting;
    engine::Ref<engine::ui::Button> play;
    engine::Ref<engine::ui::Button> record;
    engine::Ref<engine::ui::Image> title;
    engine::Ref<engine::ui::Text> maxScore;
    engine::Ref<PercentSlider> percentSlider;

    // The bar's fill time at the first frame, in seconds.
    static constexpr float kLoadSeconds = 0.8f;

    void setMaxScore(int score);
    // Shows or hides the three buttons; a call before the first frame holds.
    void setEnbal(bool value);

    void Start() override;

private:
    void WireButtons();
    void OnLoaded();
    void ShowLoading();
    bool enabled_ = false;
    bool filled_ = false;  // the bar's first fill has ended
};

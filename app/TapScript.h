// The scripted clicks of --tap, run one frame at a time: headless they are
// fed to the engine's input directly; in a window they are pushed as the
// window system's own events, so they take the path a player's clicks take.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/input/KeyCode.h"

namespace morvelith {

class TapScript {
public:
    struct Sender {
        std::function<void(engine::Vector2)> click;  // at a screen point
        std::function<void(engine::input::KeyCode)> key;
        std::function<void(engine::Vector2, float)> wheel;  // notches at a screen point
        std::function<void(const std::string&)> text;  // typed into the focused field
    };
    enum class State { Running, Done, Failed };

    TapScript(std::vector<std::string> taps, Sender sender);
    // After each frame: makes the next click once its object shows (and its
    // pause is over); Failed, after a line on stderr, when one never does.
    State Step();
    State state() const { return state_; }

private:
    enum class Tapped { NotYet, Done, Again };  // Again: clicked, the step goes on
    Tapped TryTap(const std::string& tap);

    std::vector<std::string> taps_;
    Sender sender_;
    size_t next_ = 0;
    float readyAt_, startedAt_ = -1;
    bool trailingWait_ = false;  // the last step was a wait, not a click
    State state_ = State::Running;
};

}  // namespace morvelith

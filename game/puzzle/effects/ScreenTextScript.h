// The banner that names the prop just used: it rises into place under the
// HUD while its text turns yellow, stays two seconds, then rises on and
// fades out and destroys itself. Runs on unscaled time, so it plays the
// same whatever the game's time scale.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/puzzle/PrefsType.h"

namespace engine::ui {
class Text;
}

class ScreenTextScript : public engine::Component {
public:
    engine::Ref<engine::Transform> rectTransform;  // the banner itself when left unset
    engine::Ref<engine::ui::Text> txt;               // the first text inside when left unset
    engine::Vector2 pos;                             // home position

    // The prop's name.
    void Init(PrefsType type);
    void Init(const std::string& text);
    // Another home than the template's (before its first frame).
    void Place(engine::Vector2 home);

    void Awake() override;
    void Start() override;

private:
    void Leave();
};

// Places the select-colour bar over the tapped tile, kept inside the board
// box, with the sixth colour only on the six-colour levels.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

class Cat;
namespace engine::ui {
class ContentSizeFitter;
}

class SelectColorBarChild : public engine::Component {
public:
    engine::Ref<engine::Transform> _rectTransform;  // the bar (its own node when unset)
    engine::Ref<engine::Transform> _child;          // the row of colour buttons
    engine::Ref<engine::GameObject> color_s;        // the colour-5 button
    engine::Ref<engine::ui::ContentSizeFitter> csf; // the row's fitter

    void Init(Cat* cat);
};

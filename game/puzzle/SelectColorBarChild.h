// Places the select-colour bar over the tapped tile, kept inside the board
// box, with the sixth colour only on the six-colour levels.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

class Cat;

class SelectColorBarChild : public engine::Component {
public:
    engine::Ref<engine::Transform> _rectTransform;
    engine::Ref<engine::Transform> _child;
    engine::Ref<engine::GameObject> color_s;

    void Init(Cat* cat);
};

// One colour button of the select-colour bar: a click recolours the tile the
// bar was opened for and closes the bar.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class Cat;
namespace engine::ui {
class Button;
}

class SelectColorBarButtonControl : public engine::Component {
public:
    int colorId = -1;
    engine::Ref<engine::GameObject> thisRoot;
    engine::Ref<Cat> _cat;
    engine::Ref<engine::ui::Button> _btn;

    void Init(Cat* cat);
    void Awake() override;
};

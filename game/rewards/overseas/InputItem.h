// One input row of the pay-type order window: its field (the entered
// text), its label and the code shown before it (the dialling code).
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

class InputItem : public engine::Component {
public:
    engine::Ref<engine::ui::InputField> field;
    engine::Ref<engine::ui::Text> code;

    std::string text() const { return field ? field->text() : std::string(); }
};

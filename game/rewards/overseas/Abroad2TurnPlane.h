// The wheel entry of the overlay: opens the turn table, and shows the
// spins left on its badge.
#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class Abroad2TurnPlane : public engine::Component {
public:
    engine::Ref<engine::ui::Button> btn;
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::ui::Text> badgeText;

    void Awake() override;
    void Update() override;

private:
    int shown_ = -1;
};

// On the root of the template "UIRoot": the canvas every reward window's view
// sits under. Its sorting places the reward layer above the puzzle's HUD and
// windows and below the toast (and the ads); within it, views draw in the
// order GameUIManager keeps them (priority, then opening order).
#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"

namespace vesk::uiframework {

class UIRoot : public engine::Component {
public:
    engine::Ref<engine::ui::Canvas> canvas;  // the one on this node when not set

    engine::ui::Canvas* GetCanvas();
    // Gives the canvas the main camera when it has none.
    void Awake() override;
};

}  // namespace vesk::uiframework

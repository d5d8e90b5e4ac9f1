// A sprite in the scene (not a UI graphic): drawn at its native size around
// the object's position, scaled and turned with it.
#pragma once
#include "engine/ui/Renderer.h"

namespace engine::ui {

class SpriteRenderer : public Renderer {
public:
    SpritePtr sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine::ui

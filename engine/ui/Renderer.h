// Base of the non-UI drawables (sprite renderers, particle renderers).
// Outside any canvas they draw through the camera, sorted with the
// canvases by sorting layer and order; inside a canvas they draw in its
// hierarchy order like a graphic.
#pragma once
#include "engine/Component.h"
#include "engine/json/JsonReader.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

struct Material {
    SpritePtr mainTexture;
    Color color = Color::white();
};
// {"mainTexture": "Sprites1/star", "color": "#FFFFFF"}
bool ReadJson(const nlohmann::json& j, Material& m, json::JsonReader& reader);

class Renderer : public Component {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;
    Material material;
};

}  // namespace engine::ui

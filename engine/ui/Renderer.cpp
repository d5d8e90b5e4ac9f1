#include "engine/ui/Renderer.h"

#include "engine/ComponentRegistry.h"

namespace engine::ui {

void from_json(const nlohmann::json& j, Material& m) {
    if (auto it = j.find("mainTexture"); it != j.end() && it->is_string()) m.mainTexture = Sprite::Load(it->get<std::string>());
    if (auto it = j.find("color"); it != j.end()) m.color = it->get<Color>();
}

ENGINE_REGISTER_COMPONENT(Renderer, sortingLayer, sortingOrder, material);

}  // namespace engine::ui

/*
 * Reads a material from JSON, loading its texture by sprite name, and registers the fields a
 * renderer takes from data.
 */
#include "engine/ui/Renderer.h"

#include "engine/ComponentRegistry.h"
#include "engine/json/JsonMapping.h"

namespace engine::ui {

bool ReadJson(const nlohmann::json& j, Material& m, json::JsonReader& reader) {
    if (!j.is_object()) return reader.WrongType("object", j);
    std::string texture;
    json::ReadMember(j, "mainTexture", texture, reader);
    if (!texture.empty()) {
        m.mainTexture = Sprite::Load(texture);
        // An unknown sprite is reported but doesn't end the read, so the colour below still
        // applies.
        if (!m.mainTexture) {
            auto scope = reader.Member("mainTexture");
            reader.Problem(Concat("no sprite \"", texture, "\""));
        }
    }
    json::ReadMember(j, "color", m.color, reader);
    return true;
}

ENGINE_REGISTER_COMPONENT(Renderer, sortingLayer, sortingOrder, material);

}  // namespace engine::ui

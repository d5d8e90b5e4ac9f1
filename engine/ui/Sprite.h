// A picture by resource name ("Sprites1/r"): an SVG or PNG file under the
// resource roots, with its native size in pixels and an optional nine-slice
// border. The pixels themselves belong to the renderer; the UI only needs
// names and sizes, so this works the same with or without a window.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Math.h"

namespace engine::ui {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class Sprite {
public:
    std::string name;  // resource name
    std::string file;  // file-system path; empty for a plain white sprite
    Vector2 size;      // native size in pixels
    SpriteBorder border;

    // Cached by name. A missing file logs a warning once and gives null.
    static std::shared_ptr<const Sprite> Load(const std::string& name);
    // A picture-less sprite of the given size (drawn as a plain colour).
    static std::shared_ptr<const Sprite> Create(const std::string& name, Vector2 size);
    static void ClearCache();

    // How sizes and borders are read from files; the render backend
    // installs a reader that understands SVG. Returns false if unreadable.
    using InfoReader = bool (*)(const std::string& file, Vector2& size, SpriteBorder& border);
    static void SetInfoReader(InfoReader reader);
};
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine::ui

namespace engine::detail {
// Template fields name sprites by resource name: "sprite": "Sprites1/r".
template <>
struct FieldIO<ui::SpritePtr> {
    static void Read(ui::SpritePtr& field, const nlohmann::json& j, BuildContext& ctx, const std::string& name);
};
// A list of them: ["Sprites1/r", "Sprites1/g"] (a missing one stays null).
template <>
struct FieldIO<std::vector<ui::SpritePtr>> {
    static void Read(std::vector<ui::SpritePtr>& field, const nlohmann::json& j, BuildContext& ctx,
                     const std::string& name);
};
}  // namespace engine::detail

/*
 * Turns resource names into shared picture records, cached so that repeated loads of a name give
 * the same object. A load goes from name to file path, then to a size from the installed reader
 * or, without one, from the PNG header. The template field readers at the end use the same load,
 * so they share the cache.
 */
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <fstream>
#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine::ui {

namespace {
// Clearing empties the two maps but keeps the reader, so an installed one survives an engine
// reset.
struct SpriteCache {
    std::map<std::string, SpritePtr> byName;
    std::map<std::string, bool> missingLogged;
    Sprite::InfoReader reader = nullptr;
};
SpriteCache& Cache() {
    // Created on first use and never deleted, so it can be reached during static initialization
    // and destruction alike.
    static SpriteCache* c = new SpriteCache();
    return *c;
}

// Without the render backend's reader, PNG sizes still come from the header.
bool ReadPngSize(const std::string& file, Vector2& size) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24];
    // Width and height sit at bytes 16 and 20, so a file under 24 bytes fails. They are
    // big-endian: 00 00 01 00 reads as 256.
    if (!in.read(reinterpret_cast<char*>(h), 24)) return false;
    if (h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return false;
    auto be32 = [&](int o) { return (uint32_t(h[o]) << 24) | (uint32_t(h[o + 1]) << 16) | (uint32_t(h[o + 2]) << 8) | h[o + 3]; };
    size = {float(be32(16)), float(be32(20))};
    return true;
}
}  // namespace

void Sprite::SetInfoReader(InfoReader reader) { Cache().reader = reader; }

SpritePtr Sprite::Load(const std::string& name) {
    auto& c = Cache();
    // Only found files are cached; a missing name is looked up again on each call, though warned
    // about once until the cache is cleared.
    if (auto it = c.byName.find(name); it != c.byName.end()) return it->second;
    std::string file = Resources::Locate(name, {".svg", ".png"});
    if (file.empty()) {
        if (!c.missingLogged[name]) {
            c.missingLogged[name] = true;
            Log::Warning("Sprite: no picture \"" + name + "\"");
        }
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->file = file;
    bool ok = c.reader ? c.reader(file, s->size, s->border) : ReadPngSize(file, s->size);
    if (!ok) {
        Log::Warning("Sprite: cannot read the size of \"" + name + "\" (" + file + ")");
        // An unreadable size still yields a sprite, cached at 100 by 100, so the warning does not
        // repeat on later loads.
        s->size = {100, 100};
    }
    c.byName[name] = s;
    return s;
}

// Not entered in the cache: two calls with one name give two sprites, and Load does not see them.
SpritePtr Sprite::Create(const std::string& name, Vector2 size) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->size = size;
    return s;
}

void Sprite::ClearCache() {
    Cache().byName.clear();
    Cache().missingLogged.clear();
}

namespace {
const bool resetHook = Engine::AddResetHook(&Sprite::ClearCache);
}  // namespace

}  // namespace engine::ui

namespace engine::detail {
void FieldIO<ui::SpritePtr>::Read(ui::SpritePtr& field, const nlohmann::json& j, BuildContext& ctx,
                                  const std::string& name) {
    if (j.is_null()) {
        field = nullptr;
        return;
    }
    if (!j.is_string()) {
        ctx.Warn(name, "a sprite is named by a resource path string");
        return;
    }
    field = ui::Sprite::Load(j.get<std::string>());
    if (!field) ctx.Warn(name, "no sprite \"" + j.get<std::string>() + "\"");
}

void FieldIO<std::vector<ui::SpritePtr>>::Read(std::vector<ui::SpritePtr>& field, const nlohmann::json& j,
                                               BuildContext& ctx, const std::string& name) {
    // Null leaves the list as it was, whereas null in a single sprite field clears it.
    if (j.is_null()) return;
    if (!j.is_array()) {
        ctx.Warn(name, "a sprite list is an array of resource path strings");
        return;
    }
    // Sized first so indexes match the JSON; an entry that fails to load stays null and is warned
    // about as, say, "name[2]".
    field.assign(j.size(), nullptr);
    for (size_t i = 0; i < j.size(); ++i)
        FieldIO<ui::SpritePtr>::Read(field[i], j[i], ctx, name + "[" + std::to_string(i) + "]");
}
}  // namespace engine::detail

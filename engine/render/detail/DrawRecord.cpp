/*
 * Keeps one frame as flat lists of commands, vertices and indices, cut into items that each own a
 * run of commands. Recording goes BeginItem, then Fill, Copy or Geometry calls, then EndItem; the
 * drawing calls widen a running extent that EndItem turns into the item's pixel bounds. SameItem
 * compares an item with one of another record, and Replay sends an item's commands to SDL.
 * Recording itself draws nothing.
 */
#include "engine/render/detail/DrawRecord.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/render/detail/TextureCache.h"

namespace engine::render::detail {

namespace {

bool Same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && Same(a.color, b.color) &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// Linear filtering and SDL's rounding of float rects reach at most a pixel
// past the exact extent.
constexpr int kMargin = 1;

}  // namespace

// Empties the lists but keeps their memory for the next frame. The frame's size, screen and
// background are not reset here.
void DrawRecord::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    items_.clear();
    open_ = false;
}

void DrawRecord::BeginItem(const void* key, bool clipToScreen) {
    assert(!open_);
    open_ = true;
    DrawItemRecord it;
    it.key = key;
    it.firstCommand = uint32_t(commands_.size());
    it.clipToScreen = clipToScreen;
    items_.push_back(it);
    // The extent starts inside out, so the first Grow sets all four sides and EndItem can tell
    // that nothing was drawn.
    x0_ = y0_ = std::numeric_limits<float>::infinity();
    x1_ = y1_ = -std::numeric_limits<float>::infinity();
}

void DrawRecord::EndItem() {
    assert(open_);
    open_ = false;
    DrawItemRecord& it = items_.back();
    it.commandCount = uint32_t(commands_.size()) - it.firstCommand;
    // Also drops an item whose extent was never set or has no width or height, even when it holds
    // commands. Those stay in commands_, but no item refers to them.
    if (it.commandCount == 0 || !(x1_ > x0_) || !(y1_ > y0_)) {
        // An item that draws nothing needs no place in the frame.
        items_.pop_back();
        return;
    }
    // Huge values are clamped first, since converting a float outside int's range is undefined. An
    // extent from 10.25 to 19.5 becomes 9 to 21: rounded outwards, then one pixel of margin.
    const float big = 1e6f;
    int x0 = int(std::floor(std::clamp(x0_, -big, big))) - kMargin, y0 = int(std::floor(std::clamp(y0_, -big, big))) - kMargin;
    int x1 = int(std::ceil(std::clamp(x1_, -big, big))) + kMargin, y1 = int(std::ceil(std::clamp(y1_, -big, big))) + kMargin;
    it.bounds = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    for (uint32_t k = it.firstCommand; k < it.firstCommand + it.commandCount; ++k) {
        const DrawCommand& c = commands_[k];
        // The software renderer truncates float rects; a copy to a rect of
        // the texture's own size is a plain blit.
        const bool safe = c.kind == DrawCommand::Kind::Fill ||
                          (c.kind == DrawCommand::Kind::Copy && !c.flip && c.src.w == int(c.dst.w) && c.src.h == int(c.dst.h));
        if (!safe) {
            // One such command is enough: Damage then widens its rectangles over the whole item.
            it.clipSafe = false;
            break;
        }
    }
}

void DrawRecord::Grow(const SDL_FRect& r) {
    x0_ = std::min(x0_, r.x);
    y0_ = std::min(y0_, r.y);
    x1_ = std::max(x1_, r.x + r.w);
    y1_ = std::max(y1_, r.y + r.h);
}

void DrawRecord::Fill(SDL_Color color, SDL_BlendMode blend, const SDL_FRect& dst) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.blend = blend;
    c.color = color;
    c.dst = dst;
    commands_.push_back(c);
    Grow(dst);
}

void DrawRecord::Copy(const Tex* tex, SDL_Color mod, const SDL_Rect& src, const SDL_FRect& dst, int flip) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Copy;
    c.blend = SDL_BLENDMODE_BLEND;
    // Notes only that the picture is drawn at full alpha. Whether the texture is opaque is asked
    // in Replay, as the texture may be made after this call.
    c.copyIfOpaque = mod.a == 255;
    c.flip = uint8_t(flip);
    c.color = mod;
    // Only the pointer is kept, so the Tex must stay alive until this record has been replayed.
    c.tex = tex;
    c.src = src;
    c.dst = dst;
    commands_.push_back(c);
    Grow(dst);
}

void DrawRecord::Geometry(const Tex* tex, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    if (nv <= 0 || ni <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Geometry;
    c.blend = SDL_BLENDMODE_BLEND;
    c.tex = tex;
    // Offsets rather than pointers, because the vectors may move as they grow. The indices are
    // copied unchanged and count from this command's own first vertex.
    c.firstVertex = uint32_t(vertices_.size());
    c.vertexCount = uint32_t(nv);
    c.firstIndex = uint32_t(indices_.size());
    c.indexCount = uint32_t(ni);
    vertices_.insert(vertices_.end(), v, v + nv);
    indices_.insert(indices_.end(), idx, idx + ni);
    commands_.push_back(c);
    for (int i = 0; i < nv; ++i) Grow(SDL_FRect{v[i].position.x, v[i].position.y, 0, 0});
}

// Floats are compared exactly, so a move by a fraction of a pixel counts as a change. Offsets into
// the lists are not compared, since they shift when an earlier item grows.
bool DrawRecord::SameItem(size_t i, const DrawRecord& o, size_t j) const {
    const DrawItemRecord& a = items_[i];
    const DrawItemRecord& b = o.items_[j];
    if (a.key != b.key || a.commandCount != b.commandCount || a.clipToScreen != b.clipToScreen || !Same(a.bounds, b.bounds))
        return false;
    for (uint32_t k = 0; k < a.commandCount; ++k) {
        const DrawCommand& x = commands_[a.firstCommand + k];
        const DrawCommand& y = o.commands_[b.firstCommand + k];
        if (x.kind != y.kind || x.blend != y.blend || x.copyIfOpaque != y.copyIfOpaque || x.flip != y.flip || x.tex != y.tex ||
            !Same(x.color, y.color))
            return false;
        if (x.kind == DrawCommand::Kind::Geometry) {
            if (x.vertexCount != y.vertexCount || x.indexCount != y.indexCount) return false;
            for (uint32_t n = 0; n < x.vertexCount; ++n)
                if (!Same(vertices_[x.firstVertex + n], o.vertices_[y.firstVertex + n])) return false;
            // The index counts are known to be equal here, which keeps the second range within its
            // vector.
            if (!std::equal(indices_.begin() + x.firstIndex, indices_.begin() + x.firstIndex + x.indexCount,
                            o.indices_.begin() + y.firstIndex))
                return false;
        } else if (!Same(x.dst, y.dst) || (x.kind == DrawCommand::Kind::Copy && !Same(x.src, y.src))) {
            return false;
        }
    }
    return true;
}

// Draws one item's commands in recorded order. Neither bounds nor clipToScreen is looked at here,
// so any clipping must be set on the renderer beforehand.
int DrawRecord::Replay(SDL_Renderer* r, size_t i) const {
    const DrawItemRecord& it = items_[i];
    for (uint32_t k = 0; k < it.commandCount; ++k) {
        const DrawCommand& c = commands_[it.firstCommand + k];
        SDL_Texture* t = c.tex ? c.tex->texture : nullptr;
        if (c.tex && !t) continue;  // its picture could not be made
        switch (c.kind) {
            case DrawCommand::Kind::Fill:
                SDL_SetRenderDrawBlendMode(r, c.blend);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(r, &c.dst);
                break;
            case DrawCommand::Kind::Copy:
                // Tint, alpha and blend mode stay on a texture after use, and several commands may
                // share one, so each command sets all three.
                SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(t, c.color.a);
                // An opaque picture at full alpha hides what is below it, so plain copying gives
                // the same pixels as blending.
                SDL_SetTextureBlendMode(t, c.copyIfOpaque && c.tex->opaque ? SDL_BLENDMODE_NONE : c.blend);
                if (c.flip)
                    SDL_RenderCopyExF(r, t, &c.src, &c.dst, 0, nullptr, SDL_RendererFlip(c.flip));
                else
                    SDL_RenderCopyF(r, t, &c.src, &c.dst);
                break;
            case DrawCommand::Kind::Geometry:
                // Vertex colours carry tint and alpha; the texture's own mods stay neutral.
                if (t) {
                    SDL_SetTextureColorMod(t, 255, 255, 255);
                    SDL_SetTextureAlphaMod(t, 255);
                    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                } else {
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                }
                SDL_RenderGeometry(r, t, vertices_.data() + c.firstVertex, int(c.vertexCount), indices_.data() + c.firstIndex,
                                   int(c.indexCount));
                break;
        }
    }
    // Counts the recorded commands, including those skipped for want of a texture.
    return int(it.commandCount);
}

}  // namespace engine::render::detail

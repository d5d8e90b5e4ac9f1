// One frame as the draw commands it hands to SDL, grouped by the scene item
// that made them, with the output pixels each item touches. Two records of
// consecutive frames tell exactly what changed (same commands, same
// pixels), and a record replays any item into a clipped part of the output.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine::render::detail {

struct Tex;

struct DrawCommand {
    enum class Kind : uint8_t { Fill, Copy, Geometry };
    Kind kind = Kind::Fill;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    // A copy at full alpha: no blending when the texture proves opaque
    // (known once its picture is made, which may be after recording).
    bool copyIfOpaque = false;
    uint8_t flip = 0;     // SDL_RendererFlip bits of a copy
    SDL_Color color{};    // fill colour, or the texture's modulation of a copy
    const Tex* tex = nullptr;
    SDL_Rect src{};       // copy: texture pixels
    SDL_FRect dst{};      // fill and copy: output pixels
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // geometry
};

struct DrawItemRecord {
    const void* key = nullptr;  // the graphic or renderer that drew it
    uint32_t firstCommand = 0, commandCount = 0;
    SDL_Rect bounds{};          // output pixels its commands may touch (w 0: none)
    bool clipToScreen = true;   // false: drawn over the letterbox too (the overlay)
    // Drawn into a clipped part of the output, its pixels there are those
    // of a whole frame. Not so for scaled, flipped or triangle drawing:
    // SDL samples those relative to the clipped part, so such an item is
    // redrawn whole or not at all.
    bool clipSafe = true;
};

class DrawRecord {
public:
    void Clear();
    // Commands between BeginItem and EndItem belong to that item.
    void BeginItem(const void* key, bool clipToScreen = true);
    void EndItem();

    void Fill(SDL_Color color, SDL_BlendMode blend, const SDL_FRect& dst);
    // Blends, or copies outright at full alpha over an opaque texture.
    void Copy(const Tex* tex, SDL_Color mod, const SDL_Rect& src, const SDL_FRect& dst, int flip);
    void Geometry(const Tex* tex, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);

    const std::vector<DrawItemRecord>& items() const { return items_; }
    size_t commandCount() const { return commands_.size(); }
    // Item i here draws exactly what item j of `other` drew.
    bool SameItem(size_t i, const DrawRecord& other, size_t j) const;
    // Issues item i's commands to `r` (clip set by the caller); returns how many.
    int Replay(SDL_Renderer* r, size_t i) const;

    // What the frame draws under the items.
    int width = 0, height = 0;
    SDL_Rect screen{};            // where the screen sits (the rest is black)
    SDL_Color background{};

private:
    void Grow(const SDL_FRect& r);
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawItemRecord> items_;
    bool open_ = false;
    float x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;  // the open item's extent
};

}  // namespace engine::render::detail

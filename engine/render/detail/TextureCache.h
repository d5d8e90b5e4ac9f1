// Textures of one SDL renderer: sprites rasterised near the size they are
// drawn at, text runs, and a soft dot for untextured particles. Entries
// not used for a while are freed. Lookups of textures already made
// allocate nothing (they run for every item of every frame), and a Tex
// keeps its address while it lives, so a frame's draw commands may hold it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine::ui {
class Sprite;
}

namespace engine::render::detail {

struct Tex {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;
    // Rasterised at the end of the frame's recording (MakeDeferred): every
    // use in that frame draws it, not only the first.
    bool pending = false;
    uint64_t lastUsed = 0;
};

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* r) : renderer_(r) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A texture of the sprite for drawing at about w x h output pixels
    // (SVG: rasterised at that size; PNG: its own pixels). Null if none.
    const Tex* Sprite(const ui::Sprite& s, float w, float h);
    // White text, to be tinted when drawn. Null for empty text or no font.
    const Tex* Text(const std::string& text, int pixelSize, bool bold, bool italic);
    const Tex* SoftDot();

    void BeginFrame(uint64_t frame) { frame_ = frame; }
    // While deferring, an SVG raster not made yet is only sized (its Tex
    // has no texture); MakeDeferred then makes them all, on several threads
    // when there are several, and uploads them. A frame's first sight of
    // many pictures (the first frame, a window opening) waits for the
    // slowest of them instead of all of them in turn.
    void SetDeferring(bool on) { deferring_ = on; }
    void MakeDeferred();
    void EndFrame();
    int size() const { return count_; }

private:
    Tex Upload(SDL_Surface* s);
    // One variant of a file or text: a raster size, or a pixel size and style.
    struct Variant {
        int a = 0, b = 0;
        std::unique_ptr<Tex> tex;
    };
    struct Entry {
        std::vector<Variant> variants;
        // Rasters made lately: sprites whose drawn size keeps changing
        // (animated) get coarser size steps.
        uint64_t churnSince = 0;
        int churn = 0;
    };
    void Sweep(std::unordered_map<std::string, Entry>& m, uint64_t age);
    struct Job {
        std::string file;
        int w, h;
        Tex* tex;
        SDL_Surface* surface;
    };
    SDL_Renderer* renderer_;
    uint64_t frame_ = 0;
    bool deferring_ = false;
    std::vector<Job> jobs_;
    std::unordered_map<std::string, Entry> sprites_, texts_;
    int count_ = 0;
    Tex dot_;
};

}  // namespace engine::render::detail

// Draws the scene with SDL2: every active canvas and world renderer in sort
// order, with rect layout, canvas group alpha, sprites (SVG rasterised at
// the size they are drawn), rich text and particles. The logical screen
// (engine::Screen) is letterboxed into the output.
//
// Only what changed is drawn: each Render records the frame as draw
// commands, compares them with the last frame's and redraws just the
// rectangles where they differ (nothing at all when nothing moved, faded or
// changed). Outputs: an offscreen surface drawn by SDL's software renderer
// (no display needed; tests and screenshots), or a window, either with the
// software renderer on the window's own surface, which then shows only the
// changed rectangles (the cheapest on a machine without a GPU), or with the
// accelerated renderer, which redraws and swaps the whole output when
// anything changed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace engine::ui {
class DrawList;
}

namespace engine::render {

namespace detail {
class TextureCache;
class DrawRecord;
class Damage;
}  // namespace detail

class FrameRenderer {
public:
    ~FrameRenderer();

    static std::unique_ptr<FrameRenderer> CreateOffscreen(int width, int height);
    // `accelerated`: the GPU renderer (the window must have been made for
    // OpenGL), falling back to software. Null (after logging) when the
    // window offers no renderer at all.
    static std::unique_ptr<FrameRenderer> CreateForWindow(SDL_Window* window, bool accelerated, bool vsync);

    // Draws what the scene shows now and the last Render did not; false
    // when nothing changed (then nothing was drawn).
    bool Render();
    // The next Render draws everything (the output was lost or resized).
    void Invalidate();
    // Shows what the last Render drew (window output; nothing offscreen);
    // `all` shows the whole output again (the window was uncovered).
    void Present(bool all = false);
    // The last drawn frame as PNG (call before Present for a window).
    bool SavePng(const std::string& path);

    // A few lines of small text at the left edge of the output, kOverlayTop
    // of its height down (the frame statistics); empty for none.
    void SetOverlay(const std::string& text);
    static constexpr float kOverlayTop = 0.182f;
    // The picture changes by itself (a vibration shake, live particles):
    // frames should keep coming while it does.
    bool animating() const { return animating_; }

    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    // A pixel of the last drawn frame (output pixels, origin top left).
    Rgba PixelAt(int x, int y);
    // The whole output as 0xAARRGGBB, row by row (empty on failure).
    std::vector<uint32_t> ReadPixels();

    int width() const;
    int height() const;
    // Where the screen sits in the output: offset and uniform scale.
    float viewportX() const { return viewX_; }
    float viewportY() const { return viewY_; }
    float viewportScale() const { return viewScale_; }
    // Output pixel (origin top left) to screen pixel (origin bottom left);
    // false when it falls on the letterbox bars.
    bool OutputToScreen(float x, float y, Vector2& screen) const;

    const std::string& backendName() const { return name_; }
    bool software() const { return software_; }
    // Draw calls of the last Render (0 when it drew nothing).
    int drawCalls() const { return drawCalls_; }
    // Rectangles and pixels the last Render redrew.
    int drawnRects() const;
    int64_t drawnPixels() const;

private:
    FrameRenderer();
    void UpdateViewport();
    void Record();
    void RecordOverlay();
    void DrawRect(const SDL_Rect& rect);
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Window* window_ = nullptr;
    bool software_ = true;
    std::unique_ptr<detail::TextureCache> cache_;
    std::unique_ptr<detail::DrawRecord> last_, next_;
    std::unique_ptr<detail::Damage> damage_;
    std::unique_ptr<ui::DrawList> list_;
    std::string name_;
    std::string overlay_;
    float viewX_ = 0, viewY_ = 0, viewScale_ = 1;
    int drawCalls_ = 0;
    bool drawn_ = false, invalid_ = true, animating_ = false;
    // Drawn and not yet shown in the window.
    bool unshown_ = false, unshownAll_ = false;
    std::vector<SDL_Rect> unshownRects_;
    uint64_t frame_ = 0;
};

}  // namespace engine::render

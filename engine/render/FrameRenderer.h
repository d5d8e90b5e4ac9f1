// Draws the scene with SDL2: every active canvas and world renderer in sort
// order, with rect layout, canvas group alpha, sprites (SVG rasterised at
// the size they are drawn), rich text and particles. The logical screen
// (engine::Screen) is letterboxed into the output. Two outputs: a window
// (accelerated renderer when the machine has one, else software), or an
// offscreen surface drawn by SDL's software renderer, which needs no
// display or video driver and is what tests and screenshots use.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine::render {

namespace detail {
class TextureCache;
}

class FrameRenderer {
public:
    ~FrameRenderer();

    static std::unique_ptr<FrameRenderer> CreateOffscreen(int width, int height);
    // Null (after logging) when the window offers no renderer at all.
    static std::unique_ptr<FrameRenderer> CreateForWindow(SDL_Window* window, bool vsync);

    // Draws the current scene into the output.
    void Render();
    // Shows the drawn frame (window output; nothing offscreen).
    void Present();
    // The last drawn frame as PNG (call before Present for a window).
    bool SavePng(const std::string& path);

    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    // A pixel of the last drawn frame (output pixels, origin top left).
    Rgba PixelAt(int x, int y);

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
    // Draw calls of the last frame (for benchmarks).
    int drawCalls() const { return drawCalls_; }

private:
    FrameRenderer() = default;
    void UpdateViewport();
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Window* window_ = nullptr;
    std::unique_ptr<detail::TextureCache> cache_;
    std::string name_;
    float viewX_ = 0, viewY_ = 0, viewScale_ = 1;
    int drawCalls_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace engine::render

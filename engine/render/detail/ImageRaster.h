// Picture files to pixels: SVG through librsvg at any size (crisp at the
// size it is drawn), PNG through SDL_image at its own size. Surfaces are
// 32-bit ARGB with straight (not premultiplied) alpha.
#pragma once
#include <string>

#include "engine/Math.h"

struct SDL_Surface;

namespace engine::render::detail {

bool IsSvg(const std::string& file);
// Native size in pixels (and a nine-slice border from data-border="l b r t").
bool ReadImageInfo(const std::string& file, Vector2& size, float border[4]);
// The picture stretched to width x height (SVG), or at its own size (PNG:
// width and height are ignored). Null on failure (logged once per file).
// Several threads may rasterise at once, each a different file.
SDL_Surface* RasterizeImage(const std::string& file, int width, int height);
// True when every pixel is fully opaque.
bool SurfaceIsOpaque(SDL_Surface* s);

}  // namespace engine::render::detail

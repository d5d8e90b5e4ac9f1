// A small, fast PNG writer for screenshots: opaque RGB, every row Sub
// filtered and compressed with run-length matches (the previous pixel
// repeating, or the row above) in fixed-Huffman deflate blocks. A frame of
// the game (flat fills and gradients) shrinks well at a fraction of the
// time zlib's default level takes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render::detail {

// `argb`: rows of 0xAARRGGBB pixels, `pitch` bytes apart. Alpha is dropped.
std::vector<uint8_t> EncodePng(const uint32_t* argb, int width, int height, int pitch);
bool WritePng(const std::string& path, const uint32_t* argb, int width, int height, int pitch);

}  // namespace engine::render::detail

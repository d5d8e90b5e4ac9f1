// The one font of the game (it covers Chinese): found once, kept in memory
// and opened per pixel size and style. It also answers the UI's text
// measurements, so layout uses the metrics the renderer draws with.
#pragma once
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine::render::detail {

class FontLibrary {
public:
    static FontLibrary& Get();
    // The font at a pixel size, valid until the next call (one face per
    // style is resized: opening the big CJK face costs far more than
    // resizing it). Null when no font could be loaded (logged once).
    TTF_Font* Font(int pixelSize, bool bold, bool italic);
    // The face layout measures with, at its fixed size.
    TTF_Font* MeasureFont(bool bold, bool italic);
    static constexpr int kMeasureSize = 96;
    const std::string& path();

    // Where the font is looked for: MORVELITH_FONT, resources "Fonts/Default"
    // (.ttf, .ttc, .otf), then the usual Debian CJK font files.
    static std::string FindFontFile();
};

}  // namespace engine::render::detail

/*
 * Finds one font file, maps it into memory and opens it as SDL_ttf faces, for drawing at a
 * requested size and for measuring UI text at one fixed size. Both uses go through Load, which
 * does its work on the first call and remembers the outcome, and then through Open, which fills
 * one face slot per style. A static initialiser installs the measuring side as the UI's metrics
 * before main runs, but the font is not touched until something first measures, draws or asks for
 * the path. Without a font, measurements fall back to estimates and Font returns null.
 */
#include "engine/render/detail/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/FontMetrics.h"

namespace engine::render::detail {

namespace {

struct Library {
    bool tried = false;
    std::string path;
    // The font file mapped read-only: FreeType touches only the pages it needs.
    const char* bytes = nullptr;
    size_t size = 0;
    // An empty slot has neither font nor failed set. Once failed is set, the slot stays null and
    // the error is not logged again.
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;
        bool failed = false;
    };
    Face render[4], measure[4];  // by style: bold + 2 * italic
};
Library& L() {
    static Library* l = new Library();
    return *l;
}

// A failure is as final as a success: later calls just report whether bytes was set, so a font
// installed while the program runs is not picked up.
bool Load() {
    Library& l = L();
    if (l.tried) return l.bytes != nullptr;
    l.tried = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Render: SDL_ttf does not start: ") + TTF_GetError());
        return false;
    }
    l.path = FontLibrary::FindFontFile();
    if (l.path.empty()) {
        Log::Error("Render: no font found (install fonts-wqy-microhei or set MORVELITH_FONT); texts use estimated sizes and are not drawn");
        return false;
    }
    int fd = open(l.path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
        void* m = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (m != MAP_FAILED) {
            l.bytes = static_cast<const char*>(m);
            l.size = size_t(st.st_size);
        }
    }
    // The mapping outlives the descriptor. It is not unmapped after success, because the open
    // faces keep reading glyphs from it.
    if (fd >= 0) close(fd);
    if (!l.bytes) Log::Error("Render: cannot read the font " + l.path);
    return l.bytes != nullptr;
}

// Layout measures at one size and scales: the advances of the (lightly,
// vertically only) hinted font grow in proportion to the size, and one
// size keeps a single glyph cache warm for every text.
constexpr int kMeasureSize = FontLibrary::kMeasureSize;

// Needs a successful Load first, since it reads the mapped bytes. The size counts only when the
// slot is first filled; an open face comes back at whatever size it has, which is why Font
// compares sizes afterwards.
TTF_Font* Open(Library::Face& face, int size, bool bold, bool italic) {
    if (face.font || face.failed) return face.font;
    Library& l = L();
    SDL_RWops* rw = SDL_RWFromConstMem(l.bytes, int(l.size));
    // The 1 hands rw to SDL_ttf, which closes it with the font or on failure. Index 0 picks the
    // first face of a .ttc collection.
    face.font = rw ? TTF_OpenFontIndexRW(rw, 1, size, 0) : nullptr;
    if (!face.font) {
        face.failed = true;
        Log::Error(std::string("Render: cannot open the font: ") + TTF_GetError());
        return nullptr;
    }
    face.size = size;
    TTF_SetFontStyle(face.font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
    return face.font;
}

class TtfMetrics : public ui::FontMetrics {
public:
    float Width(std::string_view s, int size, bool bold, bool italic) override {
        TTF_Font* f = FontLibrary::Get().MeasureFont(bold, italic);
        if (!f) return ui::FontMetrics::Estimate().Width(s, size, bold, italic);
        // A string_view need not end in a zero byte, which SDL_ttf requires; the member string
        // keeps its capacity between calls.
        text_.assign(s);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, text_.c_str(), &w, &h) != 0) return 0;
        // A text 480 wide at size 96 is 480 * 24 / 96 = 120 wide at size 24.
        return float(w) * float(size) / kMeasureSize;
    }
    float LineHeight(int size) override {
        TTF_Font* f = FontLibrary::Get().MeasureFont(false, false);
        return f ? float(TTF_FontLineSkip(f)) * float(size) / kMeasureSize : ui::FontMetrics::Estimate().LineHeight(size);
    }
    float Ascent(int size) override {
        TTF_Font* f = FontLibrary::Get().MeasureFont(false, false);
        return f ? float(TTF_FontAscent(f)) * float(size) / kMeasureSize : ui::FontMetrics::Estimate().Ascent(size);
    }

private:
    std::string text_;

public:

public:
    static TtfMetrics& Instance() {
        static TtfMetrics* m = new TtfMetrics();
        return *m;
    }
};

const bool registered = [] {
    ui::FontMetrics::Set(&TtfMetrics::Instance());
    return true;
}();

}  // namespace

FontLibrary& FontLibrary::Get() {
    static FontLibrary lib;
    return lib;
}

const std::string& FontLibrary::path() {
    Load();
    return L().path;
}

std::string FontLibrary::FindFontFile() {
    std::error_code ec;
    // A variable that is empty or names no regular file is passed over silently and the search
    // goes on. The error_code overload keeps an unreadable path from throwing.
    if (const char* env = std::getenv("MORVELITH_FONT"); env && *env && std::filesystem::is_regular_file(env, ec))
        return env;
    std::string own = Resources::Locate("Fonts/Default", {".ttf", ".ttc", ".otf"});
    if (!own.empty()) return own;
    static const char* known[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/truetype/arphic/uming.ttc",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",  // no Chinese, but readable Latin
    };
    for (const char* p : known)
        if (std::filesystem::is_regular_file(p, ec)) return p;
    return "";
}

TTF_Font* FontLibrary::Font(int pixelSize, bool bold, bool italic) {
    if (!Load()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    Library::Face& face = L().render[(bold ? 1 : 0) + (italic ? 2 : 0)];
    TTF_Font* f = Open(face, pixelSize, bold, italic);
    if (f && face.size != pixelSize) {
        // On failure face.size keeps its old value, so the next call tries the resize again.
        if (TTF_SetFontSize(f, pixelSize) != 0) return nullptr;
        face.size = pixelSize;
    }
    return f;
}

TTF_Font* FontLibrary::MeasureFont(bool bold, bool italic) {
    if (!Load()) return nullptr;
    return Open(L().measure[(bold ? 1 : 0) + (italic ? 2 : 0)], kMeasureSize, bold, italic);
}

}  // namespace engine::render::detail

/*
 * Turns picture files into ARGB surfaces and reports their native size and nine-slice border. SVG
 * files are parsed once into a shared table that both the size query and the rasteriser use; other
 * formats are decoded by SDL_image on each call. Parsing happens under a lock but drawing does
 * not, so two threads must not rasterise the same SVG together. A static initialiser hands the
 * size query to the UI's sprites.
 */
#include "engine/render/detail/ImageRaster.h"

#include <SDL.h>
#include <SDL_image.h>
#include <librsvg/rsvg.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "engine/Log.h"
#include "engine/ui/Sprite.h"

namespace engine::render::detail {

namespace {

// A null handle marks a file that could not be parsed, so it is not read again.
struct SvgDoc {
    RsvgHandle* handle = nullptr;
    double width = 0, height = 0;
};

std::map<std::string, SvgDoc>& Docs() {
    static auto* m = new std::map<std::string, SvgDoc>();
    return *m;
}
// Rasters of different files may be made on several threads at once.
std::mutex& DocsMutex() {
    static auto* m = new std::mutex();
    return *m;
}

// The file alone is the key: after one message about a file, a different problem with it stays
// silent. Svg calls this while holding the document lock, so this function must not take that
// lock.
void LogOnce(const std::string& file, const std::string& what) {
    static auto* seen = new std::set<std::string>();
    static auto* mutex = new std::mutex();
    std::lock_guard lock(*mutex);
    if (seen->insert(file).second) Log::Error("Render: " + what + " (" + file + ")");
}

// The returned pointer stays valid after the lock is released, because map nodes do not move and
// no entry is erased here.
SvgDoc* Svg(const std::string& file) {
    std::lock_guard lock(DocsMutex());
    auto& docs = Docs();
    if (auto it = docs.find(file); it != docs.end()) return it->second.handle ? &it->second : nullptr;
    SvgDoc doc;
    GError* err = nullptr;
    doc.handle = rsvg_handle_new_from_file(file.c_str(), &err);
    if (!doc.handle) {
        LogOnce(file, std::string("cannot read SVG: ") + (err ? err->message : "unknown error"));
        if (err) g_error_free(err);
        docs[file] = SvgDoc{};
        return nullptr;
    }
    // Set before the size is asked for, since lengths in units such as mm or pt turn into pixels
    // through it.
    rsvg_handle_set_dpi(doc.handle, 96);
    // This fails when the size is not absolute, for example a percentage. The viewBox then
    // supplies the proportions, or 100 x 100 if there is none.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(doc.handle, &doc.width, &doc.height)) {
        gboolean hasW, hasH, hasViewBox;
        RsvgLength w, h;
        RsvgRectangle vb;
        rsvg_handle_get_intrinsic_dimensions(doc.handle, &hasW, &w, &hasH, &h, &hasViewBox, &vb);
        doc.width = hasViewBox ? vb.width : 100;
        doc.height = hasViewBox ? vb.height : 100;
    }
    return &(docs[file] = doc);
}

// Looks at the first 4096 bytes only, and within them at the opening svg tag, so the attribute on
// an inner element does not count. On any failure border is left as the caller set it.
bool ReadBorder(const std::string& file, float border[4]) {
    std::ifstream in(file, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    size_t svg = head.find("<svg");
    if (svg == std::string::npos) return false;
    size_t end = head.find('>', svg);
    size_t at = head.find("data-border=\"", svg);
    if (at == std::string::npos || at > end) return false;
    float v[4];
    if (std::sscanf(head.c_str() + at + 13, "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]) != 4) return false;
    std::memcpy(border, v, sizeof(v));
    return true;
}

// Straight alpha from cairo's premultiplied pixels.
void Unpremultiply(uint32_t* px, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = px[i];
        uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        uint32_t r = ((p >> 16) & 0xFF) * 255 / a, g = ((p >> 8) & 0xFF) * 255 / a, b = (p & 0xFF) * 255 / a;
        px[i] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
    }
}

bool InfoReader(const std::string& file, Vector2& size, ui::SpriteBorder& border) {
    // Zeros stand for no border, because ReadImageInfo writes the border only when an SVG declares
    // one.
    float b[4] = {0, 0, 0, 0};
    if (!ReadImageInfo(file, size, b)) return false;
    border = {b[0], b[1], b[2], b[3]};
    return true;
}

const bool registered = [] {
    ui::Sprite::SetInfoReader(&InfoReader);
    return true;
}();

}  // namespace

bool IsSvg(const std::string& file) { return file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0; }

bool ReadImageInfo(const std::string& file, Vector2& size, float border[4]) {
    if (IsSvg(file)) {
        SvgDoc* d = Svg(file);
        if (!d) return false;
        size = {float(d->width), float(d->height)};
        ReadBorder(file, border);
        return true;
    }
    // The whole picture is decoded just to learn its size, so callers gain by keeping the answer.
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return false;
    size = {float(s->w), float(s->h)};
    SDL_FreeSurface(s);
    return true;
}

SDL_Surface* RasterizeImage(const std::string& file, int width, int height) {
    if (!IsSvg(file)) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) {
            LogOnce(file, std::string("cannot read image: ") + IMG_GetError());
            return nullptr;
        }
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        return s;
    }
    SvgDoc* d = Svg(file);
    if (!d || width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    // Cairo draws over what is already there, so the surface has to start fully transparent.
    std::memset(s->pixels, 0, size_t(s->pitch) * size_t(height));
    // Cairo's ARGB32 and SDL's ARGB8888 are both native-endian 32-bit words with alpha on top, so
    // cairo can draw straight into the SDL pixels without a copy.
    cairo_surface_t* cs = cairo_image_surface_create_for_data(static_cast<unsigned char*>(s->pixels), CAIRO_FORMAT_ARGB32,
                                                              width, height, s->pitch);
    cairo_t* cr = cairo_create(cs);
    // The axes scale separately: a 50 x 20 document drawn to 100 x 60 is stretched by 2 and by 3.
    cairo_scale(cr, double(width) / d->width, double(height) / d->height);
    RsvgRectangle viewport{0, 0, d->width, d->height};
    GError* err = nullptr;
    if (!rsvg_handle_render_document(d->handle, cr, &viewport, &err)) {
        LogOnce(file, std::string("cannot draw SVG: ") + (err ? err->message : "unknown error"));
        if (err) g_error_free(err);
    }
    cairo_destroy(cr);
    // Cairo may hold back drawing until the flush, so it must come before the pixels are read
    // below.
    cairo_surface_flush(cs);
    cairo_surface_destroy(cs);
    for (int y = 0; y < height; ++y)
        Unpremultiply(reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch)),
                      size_t(width));
    SDL_UnlockSurface(s);
    return s;
}

bool SurfaceIsOpaque(SDL_Surface* s) {
    // Other formats count as not opaque, which costs a blend but cannot lose transparency.
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace engine::render::detail

#include "engine/render/detail/TextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/detail/FontLibrary.h"
#include "engine/render/detail/ImageRaster.h"
#include "engine/ui/Sprite.h"

namespace engine::render::detail {

namespace {
int Step(float v, bool coarse) {
    v = std::clamp(v, 1.0f, 4096.0f);
    if (!coarse) return int(std::ceil(v - 0.01f));
    // Sizes in steps of 2^(1/8): animated sprites reuse a handful of rasters.
    float k = std::ceil(std::log2(v) * 8.0f - 0.001f);
    return int(std::ceil(std::exp2(k / 8.0f)));
}
}  // namespace

TextureCache::~TextureCache() {
    for (auto& [k, t] : sprites_) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    if (dot_.texture) SDL_DestroyTexture(dot_.texture);
}

Tex TextureCache::Upload(SDL_Surface* s) {
    Tex t;
    if (!s) return t;
    t.opaque = SurfaceIsOpaque(s);
    t.texture = SDL_CreateTextureFromSurface(renderer_, s);
    t.w = s->w;
    t.h = s->h;
    SDL_FreeSurface(s);
    if (t.texture) {
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    }
    t.lastUsed = frame_;
    return t;
}

const Tex* TextureCache::Sprite(const ui::Sprite& s, float w, float h) {
    if (s.file.empty()) return nullptr;
    std::string key;
    if (IsSvg(s.file)) {
        auto& ch = churn_[s.file];
        if (frame_ - ch.first > 60) ch = {frame_, 0};
        bool coarse = ch.second > 4;
        key = s.file + '|' + std::to_string(Step(w, coarse)) + 'x' + std::to_string(Step(h, coarse));
        auto it = sprites_.find(key);
        if (it == sprites_.end()) {
            ++ch.second;
            it = sprites_.emplace(key, Upload(RasterizeImage(s.file, Step(w, coarse), Step(h, coarse)))).first;
        }
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    auto it = sprites_.find(s.file);
    if (it == sprites_.end()) it = sprites_.emplace(s.file, Upload(RasterizeImage(s.file, 0, 0))).first;
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

const Tex* TextureCache::Text(const std::string& text, int px, bool bold, bool italic) {
    if (text.empty()) return nullptr;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(px);
    key += bold ? 'b' : '-';
    key += italic ? 'i' : '-';
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        Tex t;
        if (TTF_Font* f = FontLibrary::Get().Font(px, bold, italic)) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
            if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
                s = c;
            }
            t = Upload(s);
            t.opaque = false;
        }
        it = texts_.emplace(std::move(key), t).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

const Tex* TextureCache::SoftDot() {
    if (!dot_.texture) {
        const int n = 64;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        SDL_LockSurface(s);
        for (int y = 0; y < n; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch));
            for (int x = 0; x < n; ++x) {
                float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                a = a * a * (3 - 2 * a);
                row[x] = (uint32_t(a * 255) << 24) | 0xFFFFFFu;
            }
        }
        SDL_UnlockSurface(s);
        dot_ = Upload(s);
    }
    return dot_.texture ? &dot_ : nullptr;
}

void TextureCache::EndFrame() {
    auto sweep = [&](std::unordered_map<std::string, Tex>& m, uint64_t age) {
        for (auto it = m.begin(); it != m.end();) {
            if (frame_ - it->second.lastUsed > age) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = m.erase(it);
            } else {
                ++it;
            }
        }
    };
    if (frame_ % 30 != 0) return;
    sweep(texts_, texts_.size() > 400 ? 30 : 600);
    sweep(sprites_, sprites_.size() > 300 ? 60 : 1800);
}

}  // namespace engine::render::detail

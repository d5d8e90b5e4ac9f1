/*
 * Keeps SDL textures for sprites, rendered texts and a soft round dot, so that drawing the same
 * thing again costs a lookup. Each file or text has an entry with one variant per size or style,
 * and a hit stamps the variant with the current frame. While deferring, an SVG miss returns a
 * pending Tex and queues a job; MakeDeferred rasterises the queue on several threads and fills
 * those same Tex objects. EndFrame periodically frees variants that have gone unused.
 */
#include "engine/render/detail/TextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <thread>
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

// The renderer must still exist here, because destroying an SDL renderer frees its textures too.
TextureCache::~TextureCache() {
    for (auto* m : {&sprites_, &texts_})
        for (auto& [k, e] : *m)
            for (auto& v : e.variants)
                if (v.tex && v.tex->texture) SDL_DestroyTexture(v.tex->texture);
    if (dot_.texture) SDL_DestroyTexture(dot_.texture);
}

// Takes ownership of the surface and frees it, so the opacity scan has to come first. A null
// surface gives a Tex without a texture, which the callers store so that a failure is not retried
// on each draw.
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
    auto it = sprites_.find(s.file);
    if (it == sprites_.end()) it = sprites_.emplace(s.file, Entry{}).first;
    Entry& e = it->second;
    // Files that are not SVG keep 0, 0 and so share one variant whatever size is asked for.
    int a = 0, b = 0;
    const bool svg = IsSvg(s.file);
    if (svg) {
        // churn counts the new sizes made in a window of about 60 frames. After five of them the
        // sprite is taken to be animating and uses coarse sizes until the window restarts.
        if (frame_ - e.churnSince > 60) {
            e.churnSince = frame_;
            e.churn = 0;
        }
        const bool coarse = e.churn > 4;
        a = Step(w, coarse);
        b = Step(h, coarse);
    }
    for (Variant& v : e.variants)
        if (v.a == a && v.b == b) {
            v.tex->lastUsed = frame_;
            return v.tex->texture || v.tex->pending ? v.tex.get() : nullptr;
        }
    if (svg) ++e.churn;
    if (svg && deferring_) {
        auto tex = std::make_unique<Tex>();
        tex->w = a;
        tex->h = b;
        tex->lastUsed = frame_;
        tex->pending = true;
        // The job keeps a raw pointer to the Tex. The variant owns it through a unique_ptr, so the
        // address holds when the variants vector grows or reallocates.
        jobs_.push_back(Job{s.file, a, b, tex.get(), nullptr});
        const Tex* t = tex.get();
        e.variants.push_back(Variant{a, b, std::move(tex)});
        ++count_;
        return t;
    }
    Variant v{a, b, std::make_unique<Tex>(Upload(RasterizeImage(s.file, a, b)))};
    const Tex* t = v.tex->texture ? v.tex.get() : nullptr;
    e.variants.push_back(std::move(v));
    ++count_;
    return t;
}

const Tex* TextureCache::Text(const std::string& text, int px, bool bold, bool italic) {
    if (text.empty()) return nullptr;
    auto it = texts_.find(text);
    if (it == texts_.end()) it = texts_.emplace(text, Entry{}).first;
    const int style = (bold ? 1 : 0) | (italic ? 2 : 0);
    for (Variant& v : it->second.variants)
        if (v.a == px && v.b == style) {
            v.tex->lastUsed = frame_;
            return v.tex->texture ? v.tex.get() : nullptr;
        }
    Tex t;
    if (TTF_Font* f = FontLibrary::Get().Font(px, bold, italic)) {
        // Rendered white, so the colour can come from modulation when drawn and need not be part
        // of the key.
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = c;
        }
        t = Upload(s);
        // Keeps text on the blended path whatever the scan in Upload found.
        t.opaque = false;
    }
    Variant v{px, style, std::make_unique<Tex>(t)};
    const Tex* out = v.tex->texture ? v.tex.get() : nullptr;
    it->second.variants.push_back(std::move(v));
    ++count_;
    return out;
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
                // Smoothstep softens both the centre and the rim: halfway out a is 0.5 and stays
                // 0.5, while 0.25 drops to about 0.16.
                a = a * a * (3 - 2 * a);
                row[x] = (uint32_t(a * 255) << 24) | 0xFFFFFFu;
            }
        }
        SDL_UnlockSurface(s);
        dot_ = Upload(s);
    }
    return dot_.texture ? &dot_ : nullptr;
}

// Helpers only rasterise; textures are made afterwards on the calling thread, which is where SDL
// expects renderer calls.
void TextureCache::MakeDeferred() {
    if (jobs_.empty()) return;
    // One file's rasters on one thread: a picture's parsed document is not
    // drawn from two threads at once.
    std::stable_sort(jobs_.begin(), jobs_.end(), [](const Job& x, const Job& y) { return x.file < y.file; });
    std::vector<std::pair<size_t, size_t>> groups;
    for (size_t i = 0; i < jobs_.size();) {
        size_t j = i;
        while (j < jobs_.size() && jobs_[j].file == jobs_[i].file) ++j;
        groups.push_back({i, j});
        i = j;
    }
    std::atomic<size_t> next{0};
    // Each thread claims whole groups through the counter and writes only to its own jobs, so
    // jobs_ needs no lock as long as its size does not change.
    auto work = [&] {
        for (size_t g; (g = next.fetch_add(1)) < groups.size();)
            for (size_t k = groups[g].first; k < groups[g].second; ++k)
                jobs_[k].surface = RasterizeImage(jobs_[k].file, jobs_[k].w, jobs_[k].h);
    };
    // The calling thread works too, hence one fewer helper: 3 files on 8 cores start 2 threads. A
    // core count reported as 0 is treated as 1 and starts none.
    const size_t helpers = std::min<size_t>(groups.size() - 1, std::max(1u, std::thread::hardware_concurrency()) - 1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    for (Job& j : jobs_) {
        // The assignment below replaces the whole Tex, including its stamp, so the frame of its
        // last use is carried across.
        const uint64_t used = j.tex->lastUsed;
        *j.tex = Upload(j.surface);
        j.tex->lastUsed = used;
    }
    jobs_.clear();
}

void TextureCache::Sweep(std::unordered_map<std::string, Entry>& m, uint64_t age) {
    for (auto it = m.begin(); it != m.end();) {
        auto& vs = it->second.variants;
        for (size_t i = 0; i < vs.size();) {
            if (frame_ - vs[i].tex->lastUsed > age) {
                if (vs[i].tex->texture) SDL_DestroyTexture(vs[i].tex->texture);
                vs.erase(vs.begin() + long(i));
                --count_;
            } else {
                ++i;
            }
        }
        // A sprite entry whose variants are gone stays while its churn window is recent, otherwise
        // the count would be lost and fine sizes would return too early.
        it = vs.empty() && frame_ - it->second.churnSince > 60 ? m.erase(it) : std::next(it);
    }
}

void TextureCache::EndFrame() {
    // Sweeping runs on one frame in 30. The limits count distinct texts and files, not variants:
    // past 400 texts, those unused for more than 30 frames go instead of waiting 600.
    if (frame_ % 30 != 0) return;
    // Textures drawn in the last frame are never freed: the frame's
    // commands are compared with the next one's by texture address.
    Sweep(texts_, texts_.size() > 400 ? 30 : 600);
    Sweep(sprites_, sprites_.size() > 300 ? 60 : 1800);
}

}  // namespace engine::render::detail

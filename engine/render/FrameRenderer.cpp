/*
 * Draws the game picture through SDL, either into an offscreen surface or into a window, and
 * repaints only what changed since the previous frame. Render is the centre: it updates the
 * viewport and canvases, records the scene's items as draw commands in next_, compares that record
 * with last_, replays the commands inside each damaged rectangle and then swaps the two records.
 * Painter does the geometry, turning images, text, sprites and particles into pixel-space
 * commands. Present is a separate step, so damage from several Render calls adds up until it is
 * shown. The factories must succeed before anything else is called, because they create the
 * renderer and texture cache.
 */
#include "engine/render/FrameRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/Handheld.h"
#include "engine/render/detail/Damage.h"
#include "engine/render/detail/DrawRecord.h"
#include "engine/render/detail/PngWriter.h"
#include "engine/render/detail/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine::render {

namespace {

void AddGeneratedRoot() {
#ifdef MORVELITH_GENERATED_DIR
    Resources::AddSearchRoot(MORVELITH_GENERATED_DIR);
#endif
}

uint8_t To8(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

struct Quad {
    float x0, y0, x1, y1;  // local rect, y up
};

// Turns scene items into draw commands; M maps local coordinates to output
// pixels. Nothing is drawn here: the frame's record is compared with the
// last one first, and only what changed is drawn from it.
class Painter {
public:
    Painter(detail::DrawRecord& out, detail::TextureCache& cache) : out_(out), cache_(cache) {}

    // The length of the transformed x axis, so it stays right under rotation, but the sign of a
    // mirrored axis is lost. With a = 0 and b = 2 the scale is still 2.
    static float ScaleX(const Affine2D& m) { return std::hypot(m.a, m.b); }
    static float ScaleY(const Affine2D& m) { return std::hypot(m.c, m.d); }
    // Negative scales pass, since only b and c are tested; Draw handles them as flips. A quarter
    // turn fails, as its whole scale sits in b and c, and is drawn as triangles.
    static bool AxisAligned(const Affine2D& m) { return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f; }

    // Triangles; vertex colours carry tint and alpha.
    void Submit(const detail::Tex* tex, const SDL_Vertex* v, int nv, const int* idx, int ni) {
        out_.Geometry(tex, v, nv, idx, ni);
    }

    // A textured (or plain, tex null) quad; src in texture pixels (top-left
    // origin). With `bottom` the colour blends from c at the top to it.
    void Draw(const detail::Tex* tex, SDL_FRect src, const Quad& q, const Affine2D& m, Color c, bool snap,
              const Color* bottom = nullptr) {
        SDL_Color col{To8(c.r), To8(c.g), To8(c.b), To8(c.a)};
        SDL_Color colBottom = bottom ? SDL_Color{To8(bottom->r), To8(bottom->g), To8(bottom->b), To8(bottom->a)} : col;
        // Tested after rounding to bytes, so nearly invisible quads drop out too. Both ends must
        // be clear, because a gradient that fades to nothing still has a visible half.
        if (col.a == 0 && colBottom.a == 0) return;
        // A rectangle copy carries one colour only, so a gradient takes the triangle path even
        // when it is axis aligned.
        if (AxisAligned(m) && !bottom) {
            Vector2 p0 = m.Apply({q.x0, q.y1}), p1 = m.Apply({q.x1, q.y0});  // top-left, bottom-right on screen
            SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
            // The edges are rounded, not the size, so quads that share an edge still meet after
            // snapping. From 10.4 to 20.6 becomes 10 to 21, width 11, while rounding the width
            // 10.2 alone would give 10.
            if (snap) {
                float x0 = std::round(dst.x), y0 = std::round(dst.y);
                dst.w = std::round(dst.x + dst.w) - x0;
                dst.h = std::round(dst.y + dst.h) - y0;
                dst.x = x0;
                dst.y = y0;
            }
            // Snapping can collapse a thin quad: edges at 0.2 and 0.4 both round to 0, and nothing
            // is recorded.
            if (dst.w <= 0 || dst.h <= 0) return;
            if (!tex) {
                out_.Fill(col, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, dst);
                return;
            }
            // dst was normalised to a positive size, which hides mirroring, so crossed corners are
            // turned back into flip flags here.
            int flip = (p1.x < p0.x ? SDL_FLIP_HORIZONTAL : 0) | (p1.y < p0.y ? SDL_FLIP_VERTICAL : 0);
            // Copies take whole source pixels. The size never falls below 1, so a very small fill
            // fraction still has something to sample.
            SDL_Rect s{int(std::floor(src.x)), int(std::floor(src.y)), std::max(1, int(std::lround(src.w))),
                       std::max(1, int(std::lround(src.h)))};
            out_.Copy(tex, col, s, dst, flip);
            return;
        }
        Vector2 uv0{0, 0}, uv1{1, 1};
        if (tex) {
            uv0 = {src.x / float(tex->w), src.y / float(tex->h)};
            uv1 = {(src.x + src.w) / float(tex->w), (src.y + src.h) / float(tex->h)};
        }
        // Clockwise on screen from the top left. The order matters below: indices 0 and 1 are the
        // top corners and take c, 2 and 3 take the bottom colour.
        Vector2 corners[4] = {{q.x0, q.y1}, {q.x1, q.y1}, {q.x1, q.y0}, {q.x0, q.y0}};
        Vector2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            Vector2 p = m.Apply(corners[i]);
            v[i] = SDL_Vertex{{p.x, p.y}, i < 2 ? col : colBottom, {uvs[i].x, uvs[i].y}};
        }
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        Submit(tex, v, 4, idx, 6);
    }

    // A triangle fan of local points (first one the centre) with UVs.
    void Fan(const detail::Tex* tex, const std::vector<Vector2>& pts, const std::vector<Vector2>& uvs, const Affine2D& m,
             Color c) {
        // A centre and two rim points are the least that make a triangle. uvs must have an entry
        // for every point, since it is indexed alongside pts without a check.
        if (pts.size() < 3) return;
        SDL_Color col{To8(c.r), To8(c.g), To8(c.b), To8(c.a)};
        verts_.clear();
        indices_.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            Vector2 p = m.Apply(pts[i]);
            verts_.push_back(SDL_Vertex{{p.x, p.y}, col, {uvs[i].x, uvs[i].y}});
        }
        // n points give n - 2 triangles, so 5 points give 3. The last rim point is not joined back
        // to the first, which leaves a partial sweep open.
        for (size_t i = 1; i + 1 < pts.size(); ++i) {
            indices_.push_back(0);
            indices_.push_back(int(i));
            indices_.push_back(int(i + 1));
        }
        Submit(tex, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
    }

    // Settles colour and rectangle first, then picks a route: bordered sliced or tiled images
    // leave through DrawSliced, and the rest get a texture sized to the pixels they cover and are
    // drawn whole, as a cut strip, or as a radial fan.
    void DrawImage(const ui::Image& img, const Affine2D& m, float alpha, bool snap) {
        const Transform* t = img.transform();
        Vector2 mn = t->rectMin(), sz = t->rectSize();
        if (sz.x <= 0 || sz.y <= 0) return;
        Color c = img.drawColor();
        c.a *= alpha;
        if (c.a <= 0) return;
        Quad q{mn.x, mn.y, mn.x + sz.x, mn.y + sz.y};
        const ui::Sprite* sp = img.sprite.get();
        if (sp && img.preserveAspect && (img.type == ui::Image::Type::Simple || img.type == ui::Image::Type::Filled) &&
            sp->size.x > 0 && sp->size.y > 0) {
            // The smaller ratio makes the sprite fit inside the rect, centred. A 100x50 sprite in
            // a 200x200 rect has ratios 2 and 4, so it is drawn at 200x100.
            float s = std::min(sz.x / sp->size.x, sz.y / sp->size.y);
            float w = sp->size.x * s, h = sp->size.y * s;
            float cx = mn.x + sz.x / 2, cy = mn.y + sz.y / 2;
            q = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
        }
        float kx = ScaleX(m), ky = ScaleY(m);
        bool sliced = sp && !sp->file.empty() && (img.type == ui::Image::Type::Sliced || img.type == ui::Image::Type::Tiled) &&
                      !sp->border.empty();
        if (sliced) return DrawSliced(img, *sp, q, m, c, snap);
        // Snapped straight onto the output, the raster is made at the very
        // pixel size it covers: a plain blit, no scaling.
        float rw = (q.x1 - q.x0) * kx, rh = (q.y1 - q.y0) * ky;
        // These roundings must match the ones Draw applies when snapping. If the two drift apart,
        // the raster is a pixel off the area it covers and gets scaled.
        if (snap && AxisAligned(m)) {
            Vector2 p0 = m.Apply({q.x0, q.y1}), p1 = m.Apply({q.x1, q.y0});
            rw = std::round(std::max(p0.x, p1.x)) - std::round(std::min(p0.x, p1.x));
            rh = std::round(std::max(p0.y, p1.y)) - std::round(std::min(p0.y, p1.y));
        }
        const detail::Tex* tex = sp ? cache_.Sprite(*sp, rw, rh) : nullptr;
        // An image whose sprite names a file but has no texture is skipped, so no solid block
        // shows in its place. Without a sprite or file name, the null texture goes on and draws as
        // plain colour.
        if (sp && !sp->file.empty() && !tex) return;
        SDL_FRect full{0, 0, tex ? float(tex->w) : 1, tex ? float(tex->h) : 1};
        if (img.type != ui::Image::Type::Filled) return Draw(tex, full, q, m, c, snap);

        float a = std::clamp(img.fillAmount, 0.0f, 1.0f);
        if (a <= 0) return;
        using FM = ui::Image::FillMethod;
        if (img.fillMethod == FM::Horizontal || img.fillMethod == FM::Vertical) {
            Quad part = q;
            SDL_FRect src = full;
            // Quad and source are cut by the same fraction, so the picture is revealed rather than
            // squeezed. With a = 0.25 and origin 1, the right quarter of the rect shows the right
            // quarter of the texture.
            if (img.fillMethod == FM::Horizontal) {
                float w = (q.x1 - q.x0) * a;
                src.w = full.w * a;
                if (img.fillOrigin == 1) {
                    part.x0 = q.x1 - w;
                    src.x = full.w - src.w;
                } else {
                    part.x1 = q.x0 + w;
                }
            } else {
                // Local y runs up while texture rows run down. Origin 1 keeps the top, where src.y
                // is already 0; otherwise the bottom is kept and src.y has to skip the upper rows.
                float h = (q.y1 - q.y0) * a;
                src.h = full.h * a;
                if (img.fillOrigin == 1) {
                    part.y0 = q.y1 - h;
                } else {
                    part.y1 = q.y0 + h;
                    src.y = full.h - src.h;
                }
            }
            return Draw(tex, src, part, m, c, snap);
        }
        // Radial: a fan from the centre over the swept part of the rect.
        if (a >= 1) return Draw(tex, full, q, m, c, snap);
        float cx = (q.x0 + q.x1) / 2, cy = (q.y0 + q.y1) / 2, hw = (q.x1 - q.x0) / 2, hh = (q.y1 - q.y0) / 2;
        // Degrees counter-clockwise from the +x axis with y up, so origins 0 to 3 start at the
        // bottom, right, top and left. Other values are clamped into that range.
        static const float starts[4] = {-90, 0, 90, 180};
        float start = starts[std::clamp(img.fillOrigin, 0, 3)];
        // Clockwise sweeps are negative: a quarter fill gives -90. The value is never zero here,
        // because a <= 0 has returned already, so the divisions by sweep below are defined.
        float sweep = a * 360 * (img.fillClockwise ? -1.0f : 1.0f);
        std::vector<float> angles{start};
        int steps = 48;
        for (int i = 1; i < steps; ++i) {
            float ang = start + sweep * float(i) / float(steps);
            angles.push_back(ang);
        }
        // Corners inside the sweep keep the rect's edges straight.
        float cornerAngles[4] = {std::atan2(hh, hw) * Mathf::Rad2Deg, 180 - std::atan2(hh, hw) * Mathf::Rad2Deg,
                                 -180 + std::atan2(hh, hw) * Mathf::Rad2Deg, -std::atan2(hh, hw) * Mathf::Rad2Deg};
        // Corner angles lie within -180 to 180, but a sweep may run well past that, so whole turns
        // are tried as well. For a square with start -90 and sweep -180, the corner at 135 matches
        // as -225: rel is -135 / -180 = 0.75, inside the sweep. The corner at 45 becomes -315, rel
        // 1.25, and stays out.
        for (float ca : cornerAngles)
            for (int wrap = -2; wrap <= 2; ++wrap) {
                float v = ca + 360.0f * float(wrap);
                float rel = (v - start) / sweep;
                if (rel > 0 && rel < 1) angles.push_back(v);
            }
        angles.push_back(start + sweep);
        // Ordering by progress along the sweep works for both directions; sorting by plain angle
        // would reverse a clockwise fan against its start.
        std::sort(angles.begin(), angles.end(), [&](float x, float y) { return (x - start) / sweep < (y - start) / sweep; });
        std::vector<Vector2> pts{{cx, cy}}, uvs{{0.5f * (tex ? 1.0f : 0), 0.5f * (tex ? 1.0f : 0)}};
        for (float ang : angles) {
            float r = ang * Mathf::Deg2Rad;
            float dx = std::cos(r), dy = std::sin(r);
            // Distance along the ray to the nearer rect edge; 1e9 stands in when the ray runs
            // almost parallel to a pair of edges. With hw = 50 and hh = 30, a 45 degree ray
            // reaches the top edge first, at about 42.4, which is the point (30, 30) from the
            // centre.
            float tt = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
            Vector2 p{cx + dx * tt, cy + dy * tt};
            pts.push_back(p);
            uvs.push_back({(p.x - q.x0) / (q.x1 - q.x0), 1 - (p.y - q.y0) / (q.y1 - q.y0)});
        }
        Fan(tex, pts, uvs, m, c);
    }

    // Splits the rect into a 3x3 grid whose corners keep their size while the edges and middle
    // stretch. Neighbouring parts use the same grid values, so snapping in Draw rounds shared
    // edges alike and leaves no seams.
    void DrawSliced(const ui::Image& img, const ui::Sprite& sp, const Quad& q, const Affine2D& m, Color c, bool snap) {
        float kx = ScaleX(m), ky = ScaleY(m);
        // A larger multiplier makes the borders thinner: at 2, a 20 pixel border takes 10 local
        // units. The lower limit keeps the divisions finite.
        float ppu = std::max(0.01f, img.pixelsPerUnitMultiplier);
        // The raster is sized for the sprite at its own scale, not for the stretched rect, so the
        // corners come out at the size they are drawn.
        const detail::Tex* tex = cache_.Sprite(sp, sp.size.x / ppu * kx, sp.size.y / ppu * ky);
        if (!tex) return;
        float sx = float(tex->w) / sp.size.x, sy = float(tex->h) / sp.size.y;  // texture px per sprite px
        float L = sp.border.left / ppu, R = sp.border.right / ppu, B = sp.border.bottom / ppu, T = sp.border.top / ppu;
        float w = q.x1 - q.x0, h = q.y1 - q.y0;
        // When opposite borders don't fit, both shrink in proportion. L = R = 30 in a width of 40
        // gives fx = 2/3 and two 20 unit corners; the middle column is then empty and skipped
        // below.
        float fx = L + R > w ? w / (L + R) : 1, fy = B + T > h ? h / (B + T) : 1;
        float xs[4] = {q.x0, q.x0 + L * fx, q.x1 - R * fx, q.x1};
        float ys[4] = {q.y0, q.y0 + B * fy, q.y1 - T * fy, q.y1};
        float us[4] = {0, sp.border.left * sx, float(tex->w) - sp.border.right * sx, float(tex->w)};
        float vs[4] = {float(tex->h), float(tex->h) - sp.border.bottom * sy, sp.border.top * sy, 0};  // texture rows, bottom first
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !img.fillCenter) continue;
                Quad part{xs[i], ys[j], xs[i + 1], ys[j + 1]};
                if (part.x1 - part.x0 <= 0 || part.y1 - part.y0 <= 0) continue;
                SDL_FRect src{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
                if (src.w <= 0 || src.h <= 0) continue;
                Draw(tex, src, part, m, c, snap);
            }
    }

    void DrawText(const ui::Text& text, const Affine2D& m, float alpha) {
        const ui::TextLayoutResult& layout = text.GetLayout();
        const Transform* t = text.transform();
        Vector2 mn = t->rectMin(), sz = t->rectSize();
        float left = mn.x, top = mn.y + sz.y;
        // One scale for both axes, from the area the transform covers: 2 by 8 gives 4. Glyphs are
        // rasterised once at that size, so size 20 at k = 1.5 asks for 30 pixel text.
        float k = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        if (k <= 0) return;
        Color tint = text.rendererTint;
        float a = alpha * text.rendererAlpha;
        for (const ui::TextRun& run : layout.runs) {
            Color c = text.RunColor(run) * tint;
            c.a *= a;
            if (c.a <= 0) continue;
            int px = std::max(1, int(std::lround(float(run.size) * k)));
            const detail::Tex* tex = cache_.Text(run.text, px, run.bold, run.italic);
            if (!tex) continue;
            float x0 = left + run.x, y1 = top - run.y;
            // Dividing by k cancels the scale m applies later, so under even scaling one texture
            // pixel lands on one output pixel. A 30 pixel wide raster at k = 1.5 is 20 units here
            // and 30 pixels again on screen.
            Quad q{x0, y1 - float(tex->h) / k, x0 + float(tex->w) / k, y1};
            SDL_FRect src{0, 0, float(tex->w), float(tex->h)};
            if (text.vertexGradient) {
                Color bottom = c * text.gradientBottom;
                Draw(tex, src, q, m, c * text.gradientTop, true, &bottom);
            } else {
                Draw(tex, src, q, m, c, true);
            }
        }
        if (text.caretVisible) {
            Color c = text.color * tint;
            c.a *= a;
            float x = left + layout.caret.x, y1 = top - layout.caret.y;
            // The caret is 6% of the font size wide, but at least two output pixels, so it stays
            // visible when the text is scaled down.
            float w = std::max(2.0f / k, float(text.fontSize) * 0.06f);
            Draw(nullptr, SDL_FRect{0, 0, 1, 1}, Quad{x, y1 - layout.caretHeight, x + w, y1}, m, c, true);
        }
    }

    void DrawSprite(const ui::SpriteRenderer& sr, const Affine2D& m, float alpha) {
        const ui::Sprite* sp = sr.sprite.get();
        if (!sp) return;
        Color c = sr.color * sr.material.color;
        c.a *= alpha;
        float w = sp->size.x, h = sp->size.y;
        Quad q{-w / 2, -h / 2, w / 2, h / 2};
        // Swapping the edges is enough to mirror the sprite: Draw reads crossed corners as flip
        // flags, or in the triangle path moves the corners while their UVs stay.
        if (sr.flipX) std::swap(q.x0, q.x1);
        if (sr.flipY) std::swap(q.y0, q.y1);
        const detail::Tex* tex = cache_.Sprite(*sp, w * ScaleX(m), h * ScaleY(m));
        if (!sp->file.empty() && !tex) return;
        Draw(tex, SDL_FRect{0, 0, tex ? float(tex->w) : 1, tex ? float(tex->h) : 1}, q, m, c, false);
    }

    // Puts the whole system into a single geometry command, which works because its particles
    // share one texture and carry their colour in the vertices.
    void DrawParticles(const ui::ParticleSystem& ps, const ui::Renderer& r, const Affine2D& local, const Affine2D& world,
                       float alpha) {
        const auto& parts = ps.particles();
        if (parts.empty()) return;
        bool inWorld = ps.simulationSpace == ui::ParticleSystem::SimulationSpace::World;
        // World-space particles already have world positions; applying the emitter's own transform
        // as well would move them along with it.
        const Affine2D& m = inWorld ? world : local;
        float k = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        // The shared texture is requested for the largest particle, so smaller ones scale it down
        // and none has to enlarge it. Starting at 1 keeps the request from shrinking to nothing.
        float biggest = 1;
        for (auto& p : parts) biggest = std::max(biggest, ps.SizeOf(p));
        const detail::Tex* tex = r.material.mainTexture ? cache_.Sprite(*r.material.mainTexture, biggest * k, biggest * k) : nullptr;
        if (!tex) tex = cache_.SoftDot();
        Color mat = r.material.color;
        verts_.clear();
        indices_.clear();
        for (auto& p : parts) {
            Color c = ps.ColorOf(p) * mat;
            c.a *= alpha;
            if (c.a <= 0.002f) continue;
            float half = ps.SizeOf(p) / 2;
            float rad = p.rotation * Mathf::Deg2Rad;
            // Half the size is folded into the sine and cosine, so the corner sums below give a
            // rotated square. Size 2 without rotation has cs = 1 and sn = 0, with corners from
            // (-1, -1) to (1, 1).
            float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
            Vector2 corners[4] = {{-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {cs - sn, sn + cs}, {-cs - sn, -sn + cs}};
            static const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            SDL_Color col{To8(c.r), To8(c.g), To8(c.b), To8(c.a)};
            // Taken from the vertex count, not the particle's index, because faded particles are
            // skipped and add no vertices.
            int base = int(verts_.size());
            for (int i = 0; i < 4; ++i) {
                Vector2 q = m.Apply(p.position + corners[i]);
                verts_.push_back(SDL_Vertex{{q.x, q.y}, col, {uvs[i][0], uvs[i][1]}});
            }
            for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
        }
        if (verts_.empty()) return;
        Submit(tex, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
    }

private:
    detail::DrawRecord& out_;
    detail::TextureCache& cache_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

}  // namespace

// cache_ stays empty here, since it needs a renderer; the factories fill it once they have one.
FrameRenderer::FrameRenderer()
    : last_(std::make_unique<detail::DrawRecord>()),
      next_(std::make_unique<detail::DrawRecord>()),
      damage_(std::make_unique<detail::Damage>()),
      list_(std::make_unique<ui::DrawList>()) {}

// The order matters: cached textures belong to the renderer, and the software renderer draws into
// the surface, so each goes before what it depends on. The checks also cover a factory that gave
// up halfway. The window is left to its owner.
FrameRenderer::~FrameRenderer() {
    cache_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<FrameRenderer> FrameRenderer::CreateOffscreen(int width, int height) {
    AddGeneratedRoot();
    std::unique_ptr<FrameRenderer> fr(new FrameRenderer());
    fr->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!fr->surface_) {
        Log::Error(std::string("Render: no offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    fr->renderer_ = SDL_CreateSoftwareRenderer(fr->surface_);
    if (!fr->renderer_) {
        Log::Error(std::string("Render: no software renderer: ") + SDL_GetError());
        return nullptr;
    }
    fr->name_ = "software (offscreen)";
    fr->cache_ = std::make_unique<detail::TextureCache>(fr->renderer_);
    return fr;
}

std::unique_ptr<FrameRenderer> FrameRenderer::CreateForWindow(SDL_Window* window, bool accelerated, bool vsync) {
    AddGeneratedRoot();
    std::unique_ptr<FrameRenderer> fr(new FrameRenderer());
    fr->window_ = window;
    if (accelerated) {
        fr->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (!fr->renderer_)
            Log::Warning(std::string("Render: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    }
    if (!fr->renderer_) {
        // The window's own surface, never a GPU texture behind it: SDL
        // would otherwise bring up OpenGL just to show the surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        fr->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!fr->renderer_) {
        Log::Error(std::string("Render: the window has no renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(fr->renderer_, &info) == 0) {
        // software_ steers later work: Render may repaint parts of the picture only when it is
        // set, and Present then updates the window surface instead of flipping buffers.
        fr->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED);
        fr->name_ = info.name;
        fr->name_ += fr->software_ ? " (software)" : " (accelerated)";
    }
    fr->cache_ = std::make_unique<detail::TextureCache>(fr->renderer_);
    return fr;
}

int FrameRenderer::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int FrameRenderer::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

int FrameRenderer::drawnRects() const { return drawn_ ? int(damage_->rects().size()) : 0; }

int64_t FrameRenderer::drawnPixels() const { return drawn_ ? damage_->area() : 0; }

// Fits the game screen into the output with its aspect kept and centres it. A 1080x1920 screen in
// a 1080x2400 output gets scale 1 and viewY 240, leaving equal bars above and below. The floor
// keeps the offsets on whole pixels.
void FrameRenderer::UpdateViewport() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    float sw = float(Screen::width), sh = float(Screen::height);
    viewScale_ = std::min(float(w) / sw, float(h) / sh);
    viewX_ = std::floor((float(w) - sw * viewScale_) / 2);
    viewY_ = std::floor((float(h) - sh * viewScale_) / 2);
}

// Undoes the viewport mapping and turns y upwards again. In a 1080x2400 output with viewY 240,
// output y = 240 maps to screen y = 1920. Points in the bars still fill in screen but return
// false; without a viewport, screen is left untouched.
bool FrameRenderer::OutputToScreen(float x, float y, Vector2& screen) const {
    if (viewScale_ <= 0) return false;
    float sx = (x - viewX_) / viewScale_;
    float sy = float(Screen::height) - (y - viewY_) / viewScale_;
    screen = {sx, sy};
    return sx >= 0 && sy >= 0 && sx <= float(Screen::width) && sy <= float(Screen::height);
}

void FrameRenderer::Invalidate() { invalid_ = true; }

void FrameRenderer::SetOverlay(const std::string& text) { overlay_ = text; }

void FrameRenderer::Record() {
    detail::DrawRecord& rec = *next_;
    rec.Clear();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    rec.width = w;
    rec.height = h;
    float sh = float(Screen::height);
    // Taken from the unshaken viewport, so during a vibration the picture moves behind a fixed
    // frame and the bars stay still.
    rec.screen = SDL_Rect{int(viewX_), int(viewY_), int(std::lround(float(Screen::width) * viewScale_)),
                          int(std::lround(sh * viewScale_))};
    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : Color{0.04f, 0.05f, 0.12f, 1};
    rec.background = SDL_Color{To8(bg.r), To8(bg.g), To8(bg.b), 255};

    float ox = viewX_, oy = viewY_;
    // A vibration shakes the picture for a moment.
    float since = Time::unscaledTime - Handheld::lastVibrationTime();
    animating_ = since >= 0 && since < 0.35f;
    if (animating_) {
        // The swing fades linearly to zero over 0.35 s: 10 screen units at the start, 5 after
        // 0.175 s. The vertical part is half as strong.
        float amp = 10 * viewScale_ * (1 - since / 0.35f);
        ox += std::sin(since * 90) * amp;
        oy += std::cos(since * 70) * amp * 0.5f;
    }
    // The negative y scale turns the y-up screen into y-down output: screen y = 0 lands on the
    // bottom edge of the view and y = Screen::height on its top.
    Affine2D view{viewScale_, 0, 0, -viewScale_, ox, oy + sh * viewScale_};

    Painter painter(rec, *cache_);
    const auto& batches = list_->batches();
    for (const ui::DrawItem& it : list_->items()) {
        const ui::DrawBatch& b = batches[size_t(it.batch)];
        Affine2D screenToOut = view * b.screenFromWorld;
        if (ui::Graphic* g = it.graphic) {
            Affine2D m = screenToOut * g->transform()->LocalToWorld();
            rec.BeginItem(g);
            if (auto* img = dynamic_cast<ui::Image*>(g))
                painter.DrawImage(*img, m, it.alpha, b.pixelPerfect || Painter::AxisAligned(m));
            else if (auto* text = dynamic_cast<ui::Text*>(g))
                painter.DrawText(*text, m, it.alpha);
            rec.EndItem();
        } else if (ui::Renderer* r = it.renderer) {
            Affine2D m = screenToOut * r->transform()->LocalToWorld();
            rec.BeginItem(r);
            if (auto* sr = dynamic_cast<ui::SpriteRenderer*>(r)) {
                painter.DrawSprite(*sr, m, it.alpha);
            } else if (auto* ps = r->gameObject()->GetComponent<ui::ParticleSystem>()) {
                if (!ps->particles().empty()) animating_ = true;
                painter.DrawParticles(*ps, *r, m, screenToOut, it.alpha);
            }
            rec.EndItem();
        }
    }
    if (!overlay_.empty()) RecordOverlay();
}

void FrameRenderer::RecordOverlay() {
    detail::DrawRecord& rec = *next_;
    const int px = std::max(11, rec.height / 64);
    const float pad = float(px) / 2, lineH = float(px) * 1.25f;
    rec.BeginItem(&overlay_, false);
    std::vector<std::pair<const detail::Tex*, float>> lines;
    float widest = 0;
    size_t at = 0;
    // The <= lets text that ends in a newline produce a last empty line: "a\n" gives "a" and then
    // "", after which at is 3 and the loop stops.
    while (at <= overlay_.size()) {
        size_t end = overlay_.find('\n', at);
        if (end == std::string::npos) end = overlay_.size();
        const detail::Tex* t = cache_->Text(overlay_.substr(at, end - at), px, false, false);
        lines.push_back({t, t ? float(t->w) : 0});
        widest = std::max(widest, t ? float(t->w) : 0);
        at = end + 1;
    }
    // Below the game's top bar, above its board (the portrait layout's
    // free strip), so it covers none of the controls.
    const float top = std::floor(float(rec.height) * kOverlayTop);
    rec.Fill(SDL_Color{0, 0, 0, 170}, SDL_BLENDMODE_BLEND,
             SDL_FRect{0, top, widest + 2 * pad, float(lines.size()) * lineH + 2 * pad});
    float y = top + pad;
    for (auto& [t, w] : lines) {
        if (t)
            rec.Copy(t, SDL_Color{255, 255, 255, 255}, SDL_Rect{0, 0, t->w, t->h}, SDL_FRect{pad, y, float(t->w), float(t->h)}, 0);
        // Advances even when a line has no texture, so blank lines keep their height and the
        // backing box matches the line count.
        y += lineH;
    }
    rec.EndItem();
}

// Repaints one damaged rectangle from nothing: black for the bars, then the background, then every
// item touching it in recorded order. The clip keeps items that reach outside from blending a
// second time over pixels that are not being cleared.
void FrameRenderer::DrawRect(const SDL_Rect& rect) {
    const detail::DrawRecord& rec = *next_;
    SDL_RenderSetClipRect(renderer_, &rect);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &rect);
    const auto& items = rec.items();
    SDL_Rect inner;
    if (SDL_IntersectRect(&rect, &rec.screen, &inner)) {
        SDL_RenderSetClipRect(renderer_, &inner);
        SDL_SetRenderDrawColor(renderer_, rec.background.r, rec.background.g, rec.background.b, 255);
        SDL_RenderFillRect(renderer_, &inner);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].clipToScreen && SDL_HasIntersection(&items[i].bounds, &inner))
                drawCalls_ += rec.Replay(renderer_, i);
    }
    // Items not tied to the game screen come in a second pass with the wider clip, so they lie on
    // top and may reach into the bars.
    SDL_RenderSetClipRect(renderer_, &rect);
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].clipToScreen && SDL_HasIntersection(&items[i].bounds, &rect)) drawCalls_ += rec.Replay(renderer_, i);
}

bool FrameRenderer::Render() {
    ++frame_;
    cache_->BeginFrame(frame_);
    drawCalls_ = 0;
    UpdateViewport();
    ui::Canvas::ForceUpdateCanvases();
    list_->Build();
    cache_->SetDeferring(true);
    Record();
    cache_->SetDeferring(false);
    // Has to come after recording and before the first DrawRect, so that work put off during
    // Record is done by the time the commands are replayed.
    cache_->MakeDeferred();
    // Double-buffered GPU output keeps no picture to draw on: all or nothing.
    damage_->Compute(*last_, *next_, invalid_);
    // Double-buffered GPU output keeps no picture to draw on: all or nothing.
    if (!software_ && !damage_->rects().empty() && !damage_->full()) damage_->Compute(*last_, *next_, true);
    drawn_ = !damage_->rects().empty();
    if (drawn_) {
        unshown_ = true;
        const auto& rects = damage_->rects();
        // Rectangles pile up across frames that were not presented. Past 16 the list is given up
        // for a full update: 14 waiting and 3 new make 17.
        if (damage_->full() || unshownRects_.size() + rects.size() > 16) unshownAll_ = true;
        if (!unshownAll_) unshownRects_.insert(unshownRects_.end(), rects.begin(), rects.end());
    }
    for (const SDL_Rect& r : damage_->rects()) DrawRect(r);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Only after drawing, since DrawRect reads next_. The frame just drawn becomes the one the
    // next Render compares with, and the old record is reused.
    std::swap(last_, next_);
    invalid_ = false;
    cache_->EndFrame();
    return drawn_;
}

// Does nothing for an offscreen renderer. On accelerated output the whole frame is flipped, and
// only if something new was drawn, whatever all says; in software, all forces the full window
// surface out.
void FrameRenderer::Present(bool all) {
    if (!window_) return;
    if (!software_) {
        if (unshown_) SDL_RenderPresent(renderer_);
        unshown_ = false;
        return;
    }
    // SDL may still hold queued draw commands; they must reach the window surface before it is
    // copied to the screen.
    SDL_RenderFlush(renderer_);
    if (all || unshownAll_)
        SDL_UpdateWindowSurface(window_);
    else if (unshown_)
        SDL_UpdateWindowSurfaceRects(window_, unshownRects_.data(), int(unshownRects_.size()));
    unshown_ = unshownAll_ = false;
    unshownRects_.clear();
}

bool FrameRenderer::SavePng(const std::string& path) {
    // Offscreen, the renderer's own surface is written directly and must not be freed here. A
    // window's frame is first read back into a temporary surface, which owned marks for release.
    SDL_Surface* shot = surface_;
    bool owned = false;
    if (!shot) {
        int w = width(), h = height();
        shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
            Log::Error(std::string("Render: cannot read the frame back: ") + SDL_GetError());
            if (shot) SDL_FreeSurface(shot);
            return false;
        }
        owned = true;
    }
    if (surface_) SDL_RenderFlush(renderer_);
    SDL_LockSurface(shot);
    bool ok = detail::WritePng(path, static_cast<const uint32_t*>(shot->pixels), shot->w, shot->h, shot->pitch);
    SDL_UnlockSurface(shot);
    if (!ok) Log::Error("Render: cannot write " + path);
    if (owned) SDL_FreeSurface(shot);
    return ok;
}

// Rows are packed top to bottom without padding, four bytes a pixel, so pixel (x, y) is at y *
// width + x. On failure the result is empty.
std::vector<uint32_t> FrameRenderer::ReadPixels() {
    const int w = width(), h = height();
    std::vector<uint32_t> px(size_t(std::max(0, w)) * size_t(std::max(0, h)));
    if (px.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) {
        Log::Error(std::string("Render: cannot read the frame back: ") + SDL_GetError());
        px.clear();
    }
    return px;
}

FrameRenderer::Rgba FrameRenderer::PixelAt(int x, int y) {
    Rgba out;
    uint32_t px = 0;
    if (surface_) {
        SDL_RenderFlush(renderer_);
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return out;
        SDL_LockSurface(surface_);
        // pitch counts bytes and may exceed the row's pixels, so the row is found through a byte
        // pointer and only then indexed by pixel.
        px = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch))[x];
        SDL_UnlockSurface(surface_);
    } else {
        SDL_Rect r{x, y, 1, 1};
        if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return out;
    }
    // ARGB8888 holds alpha in the top byte: 0xFF336699 gives a = 0xFF, r = 0x33, g = 0x66, b =
    // 0x99.
    out.a = uint8_t(px >> 24);
    out.r = uint8_t(px >> 16);
    out.g = uint8_t(px >> 8);
    out.b = uint8_t(px);
    return out;
}

}  // namespace engine::render

/*
 * Reduces the difference between two recorded frames to at most kMaxRects rectangles inside the
 * output. Compute compares the frames item by item and hands the old and new bounds of whatever
 * differs to Add, which clips and merges them; CoverWholeItems then widens the result, and SetFull
 * replaces it when the whole output is due. Add clips to width_ and height_, so Compute sets both
 * before it adds anything.
 */
#include "engine/render/detail/Damage.h"

#include <algorithm>

#include "engine/render/detail/DrawRecord.h"

namespace engine::render::detail {

namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
int64_t Area(const SDL_Rect& r) { return int64_t(r.w) * int64_t(r.h); }
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}
// Rectangles this close are redrawn as one: fewer passes over the items.
constexpr int kJoin = 8;
// True for gaps under 8 pixels: a rectangle ending at x = 20 is near one starting at 27 (27 - 8 <
// 20) but not one starting at 28.
bool Near(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x - kJoin < b.x + b.w && b.x - kJoin < a.x + a.w && a.y - kJoin < b.y + b.h && b.y - kJoin < a.y + a.h;
}

}  // namespace

int64_t Damage::area() const {
    int64_t n = 0;
    for (const SDL_Rect& r : rects_) n += Area(r);
    return n;
}

void Damage::SetFull(const DrawRecord& next) {
    rects_.clear();
    full_ = true;
    if (next.width > 0 && next.height > 0) rects_.push_back(SDL_Rect{0, 0, next.width, next.height});
}

void Damage::Add(SDL_Rect r) {
    SDL_Rect out{0, 0, width_, height_};
    if (!SDL_IntersectRect(&r, &out, &r)) return;
    // Joining may make a rectangle touch others: join until none is near.
    for (size_t i = 0; i < rects_.size();) {
        if (Near(rects_[i], r)) {
            // The search starts over after a join, since the larger rectangle may reach one
            // already passed. Every join removes an entry, so this ends.
            r = Union(r, rects_[i]);
            rects_.erase(rects_.begin() + long(i));
            i = 0;
        } else {
            ++i;
        }
    }
    if (rects_.size() < kMaxRects) {
        rects_.push_back(r);
        return;
    }
    // Too many: into the one it grows least.
    size_t best = 0;
    int64_t growth = INT64_MAX;
    for (size_t i = 0; i < rects_.size(); ++i) {
        // Growth is the area added: a 10 x 10 rectangle joined with a like one across a 20-pixel
        // gap becomes 40 x 10 and grows by 300.
        int64_t g = Area(Union(rects_[i], r)) - Area(rects_[i]);
        if (g < growth) {
            growth = g;
            best = i;
        }
    }
    SDL_Rect u = Union(rects_[best], r);
    rects_.erase(rects_.begin() + long(best));
    // Goes through Add again because the union may now be near others. The erased entry leaves
    // room, so the nested call does not get here.
    Add(u);
}

void Damage::Compute(const DrawRecord& last, const DrawRecord& next, bool full) {
    rects_.clear();
    full_ = false;
    width_ = next.width;
    height_ = next.height;
    if (full || last.width != next.width || last.height != next.height || !SameRect(last.screen, next.screen) ||
        !SameColor(last.background, next.background)) {
        SetFull(next);
        return;
    }
    const auto& a = last.items();
    const auto& b = next.items();
    bool aligned = a.size() == b.size();
    for (size_t i = 0; aligned && i < b.size(); ++i) aligned = a[i].key == b[i].key;
    if (aligned) {
        // The steady case: the same items in the same order.
        for (size_t i = 0; i < b.size(); ++i)
            if (!next.SameItem(i, last, i)) {
                // The old place must show again what lies behind the item, the new place the item
                // itself.
                Add(a[i].bounds);
                Add(b[i].bounds);
            }
    } else {
        lastIndex_.clear();
        for (size_t j = 0; j < a.size(); ++j) lastIndex_[a[j].key] = uint32_t(j);
        match_.assign(b.size(), -1);
        for (size_t i = 0; i < b.size(); ++i)
            if (auto it = lastIndex_.find(b[i].key); it != lastIndex_.end()) match_[i] = int(it->second);
        // The items that kept their order relative to each other: a longest
        // increasing run of their former places. Any other item that stayed
        // has moved above or below something and is redrawn.
        tails_.clear();
        tailAt_.clear();
        prev_.assign(b.size(), -1);
        // When A B C D becomes A C D B, the former places read 0 2 3 1. The 1 overwrites the
        // middle entry of tailAt_, but prev_ still links D to C to A, so only B falls out of the
        // run.
        for (size_t i = 0; i < b.size(); ++i) {
            if (match_[i] < 0) continue;
            // An equal former place replaces an entry instead of extending the run, so the run
            // uses each old item at most once.
            auto pos = std::lower_bound(tailAt_.begin(), tailAt_.end(), match_[i]);
            size_t k = size_t(pos - tailAt_.begin());
            if (k > 0) prev_[i] = tails_[k - 1];
            if (pos == tailAt_.end()) {
                tailAt_.push_back(match_[i]);
                tails_.push_back(int(i));
            } else {
                *pos = match_[i];
                tails_[k] = int(i);
            }
        }
        clean_.assign(b.size(), 0);
        lastClean_.assign(a.size(), 0);
        // Being in the run proves only the order; the drawing must match too before an item may be
        // left alone.
        for (int i = tails_.empty() ? -1 : tails_.back(); i >= 0; i = prev_[size_t(i)])
            if (next.SameItem(size_t(i), last, size_t(match_[size_t(i)]))) {
                clean_[size_t(i)] = 1;
                lastClean_[size_t(match_[size_t(i)])] = 1;
            }
        for (size_t i = 0; i < b.size(); ++i)
            if (!clean_[i]) Add(b[i].bounds);
        for (size_t j = 0; j < a.size(); ++j)
            if (!lastClean_[j]) Add(a[j].bounds);
    }
    // Comes before the share test because growing adds area. Over 60 percent becomes a full
    // redraw: for 270 x 480, more than 77760 pixels.
    if (!rects_.empty()) CoverWholeItems(next);
    // Mostly changed: one pass over everything is cheaper than several.
    if (!full_ && area() * 10 > int64_t(width_) * int64_t(height_) * 6) SetFull(next);
}

void Damage::CoverWholeItems(const DrawRecord& next) {
    const SDL_Rect out{0, 0, width_, height_};
    // A grown rectangle can reach further items, so rounds repeat until nothing grows; after 32
    // the whole output is drawn instead.
    for (int round = 0; round < 32; ++round) {
        bool grown = false;
        for (SDL_Rect& r : rects_)
            for (const DrawItemRecord& it : next.items()) {
                if (it.clipSafe || !SDL_HasIntersection(&it.bounds, &r)) continue;
                SDL_Rect b;
                if (!SDL_IntersectRect(&it.bounds, &out, &b)) continue;
                SDL_Rect u = Union(r, b);
                if (SameRect(u, r)) continue;
                r = u;
                grown = true;
            }
        if (!grown) return;
        // Grown rectangles may now touch: join them and look again.
        std::vector<SDL_Rect> grownRects;
        // Add appends to rects_, so the list is moved out before it is walked.
        grownRects.swap(rects_);
        for (const SDL_Rect& r : grownRects) Add(r);
    }
    SetFull(next);
}

}  // namespace engine::render::detail

// The parts of the output two consecutive frames draw differently: the
// places of items that appeared, went, changed or changed their order
// relative to the others. A few rectangles, merged when they touch; the
// whole output when the frames cannot be compared or most of it changed.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::render::detail {

class DrawRecord;

class Damage {
public:
    // `full`: the last frame is unknown (first frame, lost output).
    void Compute(const DrawRecord& last, const DrawRecord& next, bool full);
    // Rectangles to redraw, inside the output; empty when nothing changed.
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    int64_t area() const;
    bool full() const { return full_; }

    static constexpr size_t kMaxRects = 8;

private:
    void SetFull(const DrawRecord& next);
    void Add(SDL_Rect r);
    // Grows the rectangles over every item that must be drawn whole.
    void CoverWholeItems(const DrawRecord& next);
    std::vector<SDL_Rect> rects_;
    bool full_ = false;
    int width_ = 0, height_ = 0;
    // Scratch, kept between frames so a steady frame allocates nothing.
    std::unordered_map<const void*, uint32_t> lastIndex_;
    std::vector<int> match_;    // next item -> last item, -1 for none
    std::vector<char> clean_, lastClean_;
    std::vector<int> tails_, tailAt_, prev_;
};

}  // namespace engine::render::detail

// Storage of the tween slots and the list of tweens driven each frame.
// Ended tweens are only marked while the list is walked and freed after.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/detail/TweenData.h"

namespace engine::detail {

class TweenPool {
public:
    static TweenPool& Get();

    TweenData& At(uint32_t index) { return chunks_[index >> kShift][index & kMask]; }
    // The slot of a live (not killed) tween, or null.
    TweenData* Live(TweenId id);
    TweenId IdOf(const TweenData& t) const { return {t.index, t.generation}; }

    // A fresh slot, playing, created this frame, appended to the active list.
    TweenData& Allocate();
    // Frees killed tweens and drops sequence children from the active list.
    void Sweep();
    // Frees everything without callbacks (while busy: kills all, frees later).
    void Clear();

    const std::vector<uint32_t>& active() const { return active_; }
    bool dirty = false;  // something to sweep

    // Held while tweens run user code (the frame's walk, Complete, Kill):
    // a Clear from a callback then only marks, and frees when the last
    // scope closes.
    struct Busy {
        Busy() { ++Get().busy_; }
        ~Busy() { Get().Leave(); }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

private:
    static constexpr uint32_t kShift = 8;
    static constexpr uint32_t kMask = (1u << kShift) - 1;
    TweenPool();
    void AddChunk();
    void Free(uint32_t index);
    void ResetSlot(TweenData& t);
    void Leave();

    std::vector<std::unique_ptr<TweenData[]>> chunks_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;
    int busy_ = 0;
    bool clearPending_ = false;
};

}  // namespace engine::detail

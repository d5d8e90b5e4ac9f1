/*
 * Hands out tween slots from 256-slot chunks that never move, so a TweenData reference stays good
 * while more tweens are allocated. An id pairs a slot index with a generation; resetting a slot
 * changes the generation, which makes older ids fail in Live. A killed tween keeps its slot until
 * Sweep walks the active list, frees it and compacts the rest.
 */
#include "engine/tween/detail/TweenPool.h"

#include "engine/Time.h"

namespace engine::detail {

TweenPool& TweenPool::Get() {
    // Never destroyed: static destructors may still kill tweens at exit.
    static TweenPool* pool = new TweenPool();
    return *pool;
}

TweenPool::TweenPool() {
    active_.reserve(1024);
    AddChunk();
}

void TweenPool::AddChunk() {
    // The high bits of an index are the chunk and the low 8 bits the slot in it: index 259 is
    // chunk 1, slot 3.
    uint32_t base = uint32_t(chunks_.size()) << kShift;
    auto chunk = std::make_unique<TweenData[]>(kMask + 1);
    for (uint32_t i = 0; i <= kMask; ++i) chunk[i].index = base + i;
    chunks_.push_back(std::move(chunk));
    // Room for every slot, so freeing never allocates.
    free_.reserve(chunks_.size() << kShift);
    // Pushed in reverse, so that pop_back hands out the lowest index first.
    for (uint32_t i = kMask + 1; i-- > 0;) free_.push_back(base + i);
}

TweenData* TweenPool::Live(TweenId id) {
    // The chunk bound has to be tested before At, which checks nothing.
    if (id.generation == 0 || (id.index >> kShift) >= chunks_.size()) return nullptr;
    TweenData& t = At(id.index);
    return t.inUse && !t.killed && t.generation == id.generation ? &t : nullptr;
}

TweenData& TweenPool::Allocate() {
    if (free_.empty()) AddChunk();
    uint32_t index = free_.back();
    free_.pop_back();
    TweenData& t = At(index);
    t.inUse = true;
    t.playing = true;
    t.createdFrame = Time::frameCount;
    active_.push_back(index);
    return t;
}

void TweenPool::ResetSlot(TweenData& t) {
    // At the top of the range the sum wraps to 0, which Live rejects, so the count restarts at 1.
    uint32_t generation = t.generation + 1 ? t.generation + 1 : 1;
    uint32_t index = t.index;
    // Keep the vectors' storage for the slot's next tween.
    auto points = std::move(t.points);
    auto cumulative = std::move(t.cumulative);
    auto items = std::move(t.items);
    auto itemCallbacks = std::move(t.itemCallbacks);
    auto keys = std::move(t.curve.keys);
    points.clear();
    cumulative.clear();
    items.clear();
    itemCallbacks.clear();
    keys.clear();
    t = TweenData{};
    t.points = std::move(points);
    t.cumulative = std::move(cumulative);
    t.items = std::move(items);
    t.itemCallbacks = std::move(itemCallbacks);
    t.curve.keys = std::move(keys);
    t.generation = generation;
    t.index = index;
}

void TweenPool::Free(uint32_t index) {
    TweenData& t = At(index);
    // Sweep drops children from the active list, so they are freed through their sequence, before
    // ResetSlot empties the items that name them.
    for (const SequenceItem& item : t.items)
        if (item.child != kNoTween) Free(item.child);
    ResetSlot(t);
    free_.push_back(index);
}

void TweenPool::Sweep() {
    if (!dirty) return;
    dirty = false;
    // Index loop: a destructor run by Free may still add tweens.
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t index = active_[i];
        TweenData& t = At(index);
        if (!t.inUse || t.isChild) continue;
        if (t.killed) {
            Free(index);
            continue;
        }
        active_[kept++] = index;
    }
    active_.resize(kept);
}

void TweenPool::Leave() {
    if (--busy_ == 0 && clearPending_) {
        clearPending_ = false;
        Clear();
    }
}

void TweenPool::Clear() {
    if (busy_ > 0) {
        // Slots stay in use here, so code further up the stack can go on using its references.
        for (auto& chunk : chunks_)
            for (uint32_t i = 0; i <= kMask; ++i)
                if (chunk[i].inUse) chunk[i].killed = true;
        clearPending_ = true;
        return;
    }
    active_.clear();
    free_.clear();
    dirty = false;
    for (uint32_t c = uint32_t(chunks_.size()); c-- > 0;)
        for (uint32_t i = kMask + 1; i-- > 0;) {
            TweenData& t = chunks_[c][i];
            if (t.inUse) ResetSlot(t);
            free_.push_back(t.index);
        }
}

}  // namespace engine::detail

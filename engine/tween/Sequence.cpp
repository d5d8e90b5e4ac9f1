/*
 * Builds the timeline of a sequence before it plays. Tweens and callbacks both become items with a
 * start time, which AddItem files in order while it extends the duration; intervals change the
 * times alone. OpenSequence refuses changes once the sequence has started or been nested, because
 * its span has then been used. Every public method returns the handle for chaining, also when
 * nothing was added.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/Log.h"
#include "engine/tween/detail/TweenPool.h"

namespace engine {

using detail::SequenceItem;
using detail::TweenData;
using detail::TweenId;
using detail::TweenKind;
using detail::TweenPool;

namespace {

// The sequence, when it still takes items.
TweenData* OpenSequence(TweenId id) {
    auto* s = TweenPool::Get().Live(id);
    if (!s || s->kind != TweenKind::Sequence) return nullptr;
    if (s->started || s->isChild) {
        Log::Warning("Sequence: items can only be added before it starts and before it is nested");
        return nullptr;
    }
    return s;
}

void AddItem(TweenData& s, SequenceItem item) {
    // Items with equal starts stay in the order they were added.
    auto at = std::upper_bound(s.items.begin(), s.items.end(), item.start,
                               [](double t, const SequenceItem& i) { return t < i.start; });
    s.items.insert(at, item);
    // An item that ends inside the timeline leaves the duration alone: a 0.1 s Join beside a 0.2 s
    // tween keeps 0.2.
    s.duration = std::max(s.duration, float(item.start + item.span));
}

void Place(TweenId seq, Tween tween, double at) {
    TweenData* s = OpenSequence(seq);
    if (!s) return;
    TweenData* c = TweenPool::Get().Live(tween.id());
    if (!c) return;  // an empty handle (null target) adds nothing
    // Refuses the sequence itself, a tween that already has a parent and one that is already
    // running.
    if (c == s || c->isChild || c->started) {
        Log::Warning("Sequence: a tween can join one sequence, before it starts");
        return;
    }
    c->isChild = true;
    TweenPool::Get().dirty = true;  // the sweep drops it from the top-level list
    // Undoes an earlier pause, since a child's own Play no longer has an effect.
    c->playing = true;
    if (c->loops < 0) c->loops = 1;  // an endless child would never let the sequence end
    SequenceItem item;
    item.start = std::max(0.0, at);
    // The delay counts once and the duration once per loop. The loop count must already be fixed
    // up, or -1 would make the span negative.
    item.span = double(c->delay) + double(c->duration) * c->loops;
    item.child = c->index;
    AddItem(*s, item);
    // Callbacks don't set this, so a Join after a callback still lines up with the last tween.
    s->lastPlaced = item.start;
}

void PlaceCallback(TweenId seq, double at, std::function<void()> fn) {
    TweenData* s = OpenSequence(seq);
    if (!s) return;
    SequenceItem item;
    item.start = std::max(0.0, at);
    // Read before the push, the size is the index the new function will have.
    item.callback = int(s->itemCallbacks.size());
    s->itemCallbacks.push_back(std::move(fn));
    AddItem(*s, item);
}

}  // namespace

Sequence Sequence::Append(Tween t) {
    // Live is enough for reading the duration; Place does the check that can refuse and log.
    if (auto* s = TweenPool::Get().Live(id_)) Place(id_, t, s->duration);
    return *this;
}

Sequence Sequence::Join(Tween t) {
    if (auto* s = TweenPool::Get().Live(id_)) Place(id_, t, s->lastPlaced);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween t) {
    Place(id_, t, atSeconds);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    // Adds no item; the longer duration alone pushes the next Append back. Negative values count
    // as 0.
    if (auto* s = OpenSequence(id_)) s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
    auto* s = OpenSequence(id_);
    if (!s || seconds <= 0) return *this;
    // Shifting all items equally keeps them sorted, and lastPlaced moves along so that a later
    // Join still matches.
    for (auto& item : s->items) item.start += seconds;
    s->lastPlaced += seconds;
    s->duration += seconds;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = TweenPool::Get().Live(id_)) PlaceCallback(id_, s->duration, std::move(fn));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    PlaceCallback(id_, atSeconds, std::move(fn));
    return *this;
}

}  // namespace engine

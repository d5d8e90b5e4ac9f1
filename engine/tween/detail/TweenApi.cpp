// Handle operations: each looks the tween up by id and does nothing for a
// tween that is gone.
#include "engine/tween/detail/TweenApi.h"

#include <algorithm>
#include <limits>

#include "engine/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/detail/TweenPlayer.h"
#include "engine/tween/detail/TweenPool.h"

namespace engine {

namespace detail {

namespace {
TweenData* Live(TweenId id) { return TweenPool::Get().Live(id); }

// A null object gives an empty handle, which TargetsAlive counts as alive, so setting a null
// target or link clears it and does not end the tween.
std::shared_ptr<Handle> HandleOf(Object* o) { return o ? o->handle() : nullptr; }
}  // namespace

void TweenSetEase(TweenId id, Ease ease, float overshoot) {
    if (auto* t = Live(id)) {
        t->ease = ease;
        t->easeFn = EaseFunctionOf(ease);
        t->overshoot = overshoot;
        // Eased prefers the curve while this flag is set. The curve's keys stay stored but are no
        // longer read.
        t->useCurve = false;
    }
}

void TweenSetCurve(TweenId id, const AnimationCurve& curve) {
    auto* t = Live(id);
    // An empty curve leaves the current easing in place, because Eased scales time by the last key
    // and needs one to exist.
    if (!t || curve.keys.empty()) return;
    t->curve.keys.assign(curve.keys.begin(), curve.keys.end());
    t->curve.interpolation = curve.interpolation;
    t->useCurve = true;
}

// Timing of a tween placed in a sequence is fixed by its place.
void TweenSetLoops(TweenId id, int loops, LoopType type) {
    auto* t = Live(id);
    if (!t || t->isChild) return;
    // Any negative count becomes -1, the endless mark, and 0 becomes 1, so a finite tween plays at
    // least once.
    t->loops = loops < 0 ? -1 : std::max(1, loops);
    t->loopType = type;
}

void TweenSetDelay(TweenId id, float delay) {
    auto* t = Live(id);
    if (!t || t->isChild || t->delayDone) return;
    t->delay = std::max(0.0f, delay);
}

void TweenSetUpdate(TweenId id, bool unscaled) {
    if (auto* t = Live(id)) t->unscaled = unscaled;
}

void TweenSetAutoKill(TweenId id, bool autoKill) {
    if (auto* t = Live(id)) t->autoKill = autoKill;
}

// Lets TargetsAlive skip both shared pointers in the usual case, where the target is the owner it
// has already checked. Recompute it whenever target or link changes.
static void UpdateMoreTargets(TweenData& t) { t.moreTargets = (t.target && t.target != t.owner) || t.link; }

void TweenSetTarget(TweenId id, Object* target) {
    if (auto* t = Live(id)) {
        t->target = HandleOf(target);
        UpdateMoreTargets(*t);
    }
}

void TweenSetLink(TweenId id, Object* link) {
    if (auto* t = Live(id)) {
        t->link = HandleOf(link);
        UpdateMoreTargets(*t);
    }
}

void TweenSetRelative(TweenId id, bool relative) {
    auto* t = Live(id);
    // Capture and ApplyFrom read this flag once, while working out the end values, so it has to be
    // set before either runs.
    if (t && !t->captured) t->relative = relative;
}

void TweenFrom(TweenId id) {
    TweenPool::Busy busy;
    // The given value is written at once as the start and the current value becomes the end: at 10
    // with 3 given, the tween runs 3 to 10, or 13 to 10 when relative.
    if (auto* t = Live(id)) ApplyFrom(*t);
}

void TweenSetCallback(TweenId id, TweenCallback which, std::function<void()> fn) {
    auto* t = Live(id);
    if (!t) return;
    uint8_t bit = 0;
    std::function<void()>* slot = nullptr;
    switch (which) {
        case TweenCallback::Start: bit = kHasStart, slot = &t->onStart; break;
        case TweenCallback::Update: bit = kHasUpdate, slot = &t->onUpdate; break;
        case TweenCallback::StepComplete: bit = kHasStepComplete, slot = &t->onStepComplete; break;
        case TweenCallback::Complete: bit = kHasComplete, slot = &t->onComplete; break;
        case TweenCallback::Kill: bit = kHasKill, slot = &t->onKill; break;
    }
    if (!slot) return;
    // Fire looks only at the bit, so it must match the slot. It is worked out before the move
    // below empties fn.
    t->has = fn ? uint8_t(t->has | bit) : uint8_t(t->has & ~bit);
    *slot = std::move(fn);
}

void TweenPlay(TweenId id) {
    auto* t = Live(id);
    if (t && !t->isChild && !t->completed) t->playing = true;
}

void TweenPause(TweenId id) {
    auto* t = Live(id);
    // A sequence drives its children through Goto, which never reads their playing flag.
    if (t && !t->isChild) t->playing = false;
}

void TweenRestart(TweenId id, bool includeDelay) {
    TweenPool::Busy busy;
    if (auto* t = Live(id)) RestartTween(*t, includeDelay);
}

void TweenKill(TweenId id, bool complete) {
    TweenPool::Busy busy;
    auto* t = Live(id);
    if (!t || t->isChild) return;
    // With autoKill on, completing already kills the tween and runs OnKill. The call below then
    // returns early, so OnKill runs once either way.
    if (complete) CompleteTween(*t, false);
    KillTween(*t, true);
}

void TweenComplete(TweenId id, bool withCallbacks) {
    TweenPool::Busy busy;
    if (auto* t = Live(id)) CompleteTween(*t, withCallbacks);
}

bool TweenIsActive(TweenId id) { return Live(id) != nullptr; }

bool TweenIsPlaying(TweenId id) {
    auto* t = Live(id);
    // A tween still waiting out its delay counts as playing.
    return t && !t->isChild && t->playing && !t->completed;
}

bool TweenIsComplete(TweenId id) {
    auto* t = Live(id);
    return t && t->completed;
}

float TweenDuration(TweenId id, bool includeLoops) {
    auto* t = Live(id);
    if (!t) return 0;
    if (!includeLoops) return t->duration;
    // The delay is not included: 2 seconds with 3 loops gives 6.
    return t->loops < 0 ? std::numeric_limits<float>::infinity() : t->duration * float(t->loops);
}

int TweenCompletedLoops(TweenId id) {
    auto* t = Live(id);
    if (!t) return 0;
    if (t->completed) return t->loops;
    // lastLoop is the index of the loop in progress, which equals the number finished: 2.5 seconds
    // into 1-second loops gives 2. It is -1 before the first step, hence the clamp.
    return int(std::max<int64_t>(t->lastLoop, 0));
}

TweenId CreatePropertyTween(Object* target, int dims, const float* end, float duration, PropertyGet get,
                            PropertySet set, bool angles) {
    if (!target) return {};
    TweenData& t = TweenPool::Get().Allocate();
    t.kind = TweenKind::Value;
    t.dims = uint8_t(dims);
    // endGiven holds four floats, so dims must not exceed 4.
    std::copy(end, end + dims, t.endGiven);
    t.duration = std::max(0.0f, duration);
    t.get = get;
    t.set = set;
    t.angles = angles;
    t.owner = target->handle();
    // The raw pointer stays valid because owner keeps the handle alive after the object itself is
    // gone.
    t.ownerHandle = t.owner.get();
    t.target = t.owner;
    return TweenPool::Get().IdOf(t);
}

// With no owner, no object's destruction ends this tween until a target or link is set.
TweenId CreateCustomTween(int dims, const float* end, float duration, std::function<void(float*)> get,
                          std::function<void(const float*)> set) {
    TweenData& t = TweenPool::Get().Allocate();
    t.kind = TweenKind::Value;
    t.dims = uint8_t(dims);
    std::copy(end, end + dims, t.endGiven);
    t.duration = std::max(0.0f, duration);
    t.customGet = std::move(get);
    t.customSet = std::move(set);
    return TweenPool::Get().IdOf(t);
}

TweenId CreatePathTween(Object* target, const std::vector<Vector3>& points, float duration, PathType type,
                        int resolution, PropertyGet get, PropertySet set) {
    if (!target) return {};
    TweenData& t = TweenPool::Get().Allocate();
    t.kind = TweenKind::Path;
    t.dims = 3;
    t.duration = std::max(0.0f, duration);
    t.pathType = type;
    // Used only to measure curved segments, as the number of straight pieces each is split into.
    t.resolution = resolution;
    // Slot 0 takes the position the path starts from, when it starts.
    t.points.resize(points.size() + 1);
    std::copy(points.begin(), points.end(), t.points.begin() + 1);
    // Only sized here. Capture fills in the lengths once point 0 is known.
    t.cumulative.assign(t.points.size(), 0.0f);
    t.get = get;
    t.set = set;
    t.owner = target->handle();
    t.ownerHandle = t.owner.get();
    t.target = t.owner;
    return TweenPool::Get().IdOf(t);
}

TweenId CreateSequence() {
    TweenData& t = TweenPool::Get().Allocate();
    t.kind = TweenKind::Sequence;
    // The eased fraction sets the timeline's position, so linear keeps children at their own pace.
    // Under the default OutQuad, 2 seconds into a 4-second sequence would already show second 3.
    t.ease = Ease::Linear;
    t.easeFn = EaseFunctionOf(Ease::Linear);
    return TweenPool::Get().IdOf(t);
}

}  // namespace detail
}  // namespace engine

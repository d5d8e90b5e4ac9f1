// The state of one tween slot. Slots live in fixed chunks (their addresses
// never change, so a callback that creates tweens cannot move the one that
// is running) and are reused after a tween ends; the generation tells a
// stale handle from the slot's new tween.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/detail/TweenApi.h"
#include "engine/tween/detail/TweenValue.h"

namespace engine::detail {

inline constexpr uint32_t kNoTween = UINT32_MAX;

enum class TweenKind : uint8_t { Value, Path, Sequence };

// One entry of a sequence's timeline: a tween or a callback.
struct SequenceItem {
    double start = 0;
    double span = 0;        // delay + duration × loops of the tween
    double lastLocal = -1;  // local time last applied in this pass; < 0: not reached
    uint32_t child = kNoTween;
    int callback = -1;  // index into TweenData::itemCallbacks
};

// Which callbacks are set, so a frame's step need not look at the (cold)
// function objects.
enum : uint8_t { kHasStart = 1, kHasUpdate = 2, kHasStepComplete = 4, kHasComplete = 8, kHasKill = 16 };

// What a frame's step reads comes first: the first two cache lines.
struct alignas(64) TweenData {
    uint32_t version = 0;  // bumped by jumps (Complete, Restart) so a running step notices
    bool inUse = false;
    bool killed = false;
    bool playing = false;
    bool started = false;   // OnStart ran (start values captured)
    bool captured = false;  // start and end values known
    bool completed = false;
    bool completing = false;  // inside Complete: a nested Complete does nothing
    bool delayDone = false;
    bool autoKill = true;
    bool unscaled = false;
    bool relative = false;
    bool angles = false;  // shortest-way rotation
    bool useCurve = false;
    bool isChild = false;
    bool moreTargets = false;  // a target other than the owner, or a link
    uint8_t has = 0;           // kHas... bits
    uint8_t dims = 0;
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: forever
    int createdFrame = 0;
    float duration = 0;
    float overshoot = kDefaultOvershoot;
    double invDuration = 0;  // set when the tween starts; its duration is fixed from then
    double elapsed = 0;
    int64_t lastLoop = -1;
    float start[4] = {};
    float end[4] = {};
    PropertyGet get = nullptr;
    PropertySet set = nullptr;
    EaseFunction easeFn = EaseFunctionOf(Ease::OutQuad);
    Handle* ownerHandle = nullptr;  // owner.get()

    // The tween lives while all of these that are set live.
    std::shared_ptr<engine::detail::Handle> owner;   // the object get/set change
    std::shared_ptr<engine::detail::Handle> target;  // what DOKill finds it by
    std::shared_ptr<engine::detail::Handle> link;

    uint32_t index = 0;  // own slot, fixed
    uint32_t generation = 1;
    float delay = 0;
    double delayElapsed = 0;
    PathType pathType = PathType::Linear;

    std::function<void(float*)> customGet;  // DOTween::To
    std::function<void(const float*)> customSet;
    std::function<void()> onUpdate, onStepComplete, onComplete, onStart, onKill;

    float endGiven[4] = {};
    int resolution = 10;

    // Paths: points[0] is the position at the start; cumulative[i] the
    // length up to point i.
    std::vector<Vector3> points;
    std::vector<float> cumulative;

    // Sequences.
    std::vector<SequenceItem> items;
    std::vector<std::function<void()>> itemCallbacks;
    double seqLastTime = -1;
    double lastPlaced = 0;

    AnimationCurve curve;
};

}  // namespace engine::detail

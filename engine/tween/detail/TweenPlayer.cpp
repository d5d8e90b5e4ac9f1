#include "engine/tween/detail/TweenPlayer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/tween/detail/TweenPool.h"

namespace engine::detail {

namespace {

// Float deltas summed over frames land a hair short of round durations.
constexpr double kEps = 1e-6;

bool Alive(const std::shared_ptr<Handle>& h) { return !h || h->object; }

void LogCallbackError(const char* what) { Log::Exception(std::string("Exception in a tween callback: ") + what); }

// Runs a user callback. False when the tween was killed, completed or
// restarted from inside it: the step that called it must stop.
bool Call(TweenData& t, const std::function<void()>& fn, uint32_t version) {
    if (fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogCallbackError(e.what());
        } catch (...) {
            LogCallbackError("unknown");
        }
    }
    return !t.killed && t.version == version;
}

// Calls the callback `bit` names when it is set.
inline bool Fire(TweenData& t, uint8_t bit, const std::function<void()>& fn, uint32_t version) {
    return !(t.has & bit) || Call(t, fn, version);
}

Object* Owner(const TweenData& t) { return t.ownerHandle ? t.ownerHandle->object : nullptr; }

// Property tweens first: the custom functions sit on a colder cache line.
void Read(TweenData& t, float* out) {
    if (t.get)
        t.get(Owner(t), out);
    else if (t.customGet)
        t.customGet(out);
}

void Write(TweenData& t, const float* v) {
    if (t.set)
        t.set(Owner(t), v);
    else if (t.customSet)
        t.customSet(v);
}

// A tween whose target is gone: a top-level one ends without callbacks, a
// sequence child goes silent while its sequence plays on.
bool Silence(TweenData& t) {
    if (t.isChild) return true;
    KillTween(t, false);
    return false;
}

Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

Vector3 SegmentPoint(const TweenData& t, size_t i, float u) {
    const auto& p = t.points;
    if (t.pathType == PathType::Linear) return Vector3::Lerp(p[i], p[i + 1], u);
    Vector3 before = i > 0 ? p[i - 1] : p[i];
    Vector3 after = i + 2 < p.size() ? p[i + 2] : p[i + 1];
    return CatmullRom(before, p[i], p[i + 1], after, u);
}

float SegmentLength(const TweenData& t, size_t i) {
    if (t.pathType == PathType::Linear) return Vector3::Distance(t.points[i], t.points[i + 1]);
    float length = 0;
    Vector3 last = t.points[i];
    int steps = std::max(1, t.resolution);
    for (int k = 1; k <= steps; ++k) {
        Vector3 q = SegmentPoint(t, i, float(k) / float(steps));
        length += Vector3::Distance(last, q);
        last = q;
    }
    return length;
}

// The point at `e` (0..1) of the path's length.
Vector3 PathPoint(const TweenData& t, float e) {
    const auto& cum = t.cumulative;
    float total = cum.back();
    if (e >= 1 || total <= 0) return t.points.back();
    if (e <= 0) return t.points.front();
    float distance = e * total;
    size_t i = 0;
    while (i + 2 < cum.size() && cum[i + 1] <= distance) ++i;
    float length = cum[i + 1] - cum[i];
    float u = length > 0 ? (distance - cum[i]) / length : 0;
    return SegmentPoint(t, i, u);
}

// Start and end values, read when the tween first plays.
void Capture(TweenData& t) {
    if (t.captured) return;
    t.captured = true;
    if (t.kind == TweenKind::Value) {
        Read(t, t.start);
        for (int i = 0; i < t.dims; ++i) {
            t.end[i] = t.relative ? t.start[i] + t.endGiven[i] : t.endGiven[i];
            if (t.angles && !t.relative) {
                float d = std::fmod(t.end[i] - t.start[i], 360.0f);
                if (d > 180) d -= 360;
                if (d < -180) d += 360;
                t.end[i] = t.start[i] + d;
            }
        }
    } else if (t.kind == TweenKind::Path) {
        float cur[4] = {};
        Read(t, cur);
        t.points[0] = Vector3{cur[0], cur[1], cur[2]};
        if (t.relative)
            for (size_t i = 1; i < t.points.size(); ++i) t.points[i] += t.points[0];
        t.cumulative[0] = 0;
        for (size_t i = 0; i + 1 < t.points.size(); ++i) t.cumulative[i + 1] = t.cumulative[i] + SegmentLength(t, i);
    }
}

float Eased(const TweenData& t, float n) {
    if (t.useCurve) return t.curve.Evaluate(n * t.curve.keys.back().time);
    // Exact ends, so a finished tween sits on its end value.
    if (!(n > 0)) return 0;
    if (n >= 1) return 1;
    return t.easeFn(n, t.overshoot);
}

// The value of a value tween at `pos` of loop `loop` (no callbacks).
inline void ApplyValue(TweenData& t, int64_t loop, double pos) {
    float n = pos >= t.duration ? 1.0f : std::min(1.0f, float(pos * t.invDuration));
    if (t.loopType == LoopType::Yoyo && (loop & 1)) n = 1 - n;
    float e = Eased(t, n);
    float v[4];
    // The end exactly, whatever the rounding of the blend (at 0 the blend
    // gives the start exactly).
    if (e == 1)
        for (int i = 0; i < 4; ++i) v[i] = t.end[i];
    else
        for (int i = 0; i < 4; ++i) v[i] = t.start[i] + (t.end[i] - t.start[i]) * e;
    if (t.loopType == LoopType::Incremental && loop != 0)
        for (int i = 0; i < 4; ++i) v[i] += (t.end[i] - t.start[i]) * float(loop);
    Write(t, v);
}

bool Goto(TweenData& t, double elapsed, bool ownCallbacks, bool innerCallbacks);
bool SequenceGoto(TweenData& s, double time, bool callbacks);
void Rewind(TweenData& t);

// Back to the start of the timeline, without callbacks.
void RewindItems(TweenData& s) {
    TweenPool& pool = TweenPool::Get();
    for (size_t k = s.items.size(); k-- > 0;) {
        SequenceItem& item = s.items[k];
        if (item.child != kNoTween && item.lastLocal >= 0) Rewind(pool.At(item.child));
        item.lastLocal = -1;
    }
    s.seqLastTime = -1;
}

// Sets the value for position `pos` of loop `loop`; a sequence moves its
// children to that time.
bool ApplyAt(TweenData& t, int64_t loop, double pos, bool innerCallbacks) {
    if (t.kind == TweenKind::Value) {
        ApplyValue(t, loop, pos);
        return true;
    }
    double d = t.duration;
    float n = pos >= d ? 1.0f : std::min(1.0f, float(pos * t.invDuration));
    if (t.loopType == LoopType::Yoyo && (loop & 1)) n = 1 - n;
    float e = Eased(t, n);
    if (t.kind == TweenKind::Sequence) return SequenceGoto(t, double(e) * d, innerCallbacks);
    Vector3 p = PathPoint(t, e);
    float v[4] = {p.x, p.y, p.z, 0};
    Write(t, v);
    return true;
}

void Rewind(TweenData& t) {
    if (t.started && TargetsAlive(t)) {
        if (t.kind == TweenKind::Sequence)
            RewindItems(t);
        else if (t.captured)
            ApplyAt(t, 0, 0, false);
    }
    t.lastLoop = -1;
    t.completed = false;
}

// Moves the tween to `elapsed` seconds after its delay. False when the step
// must stop (the tween or its sequence was killed or jumped meanwhile).
bool Goto(TweenData& t, double elapsed, bool ownCallbacks, bool innerCallbacks) {
    if (!TargetsAlive(t)) return Silence(t);
    const uint32_t version = t.version;
    if (!t.started) {
        t.started = true;
        t.invDuration = t.duration > 0 ? 1.0 / double(t.duration) : 0.0;
        Capture(t);
        if (ownCallbacks && !Fire(t, kHasStart, t.onStart, version)) return false;
        if (!TargetsAlive(t)) return Silence(t);
    }

    const double d = t.duration;
    int64_t loop;
    double pos;
    bool done = false;
    if (t.loops >= 0 && elapsed >= d * t.loops - kEps) {
        loop = t.loops - 1;
        pos = d;
        done = true;
    } else if (d <= 0) {
        loop = 0;
        pos = 0;
    } else {
        loop = int64_t((elapsed + kEps) * t.invDuration);  // elapsed >= 0: truncation is floor
        pos = std::max(0.0, elapsed - double(loop) * d);
    }

    if (t.lastLoop >= 0 && loop != t.lastLoop) {
        if (t.kind == TweenKind::Sequence) {
            // Finish the loop that was playing, then start the new one.
            bool wasBackwards = t.loopType == LoopType::Yoyo && (t.lastLoop & 1);
            if (!SequenceGoto(t, wasBackwards ? 0 : d, innerCallbacks)) return false;
            if (t.loopType != LoopType::Yoyo) RewindItems(t);
        }
        if (ownCallbacks && !Fire(t, kHasStepComplete, t.onStepComplete, version)) return false;
    }
    t.lastLoop = loop;

    if (!ApplyAt(t, loop, pos, innerCallbacks)) return false;
    if (ownCallbacks && !Fire(t, kHasUpdate, t.onUpdate, version)) return false;
    if (!done) {
        t.completed = false;
    } else if (!t.completed) {
        t.completed = true;
        if (ownCallbacks && !Fire(t, kHasStepComplete, t.onStepComplete, version)) return false;
        if (ownCallbacks && !Fire(t, kHasComplete, t.onComplete, version)) return false;
    }
    return true;
}

// Moves the sequence's timeline to `time`: forward in placing order (a
// later tween of the same property wins), backward in reverse.
bool SequenceGoto(TweenData& s, double time, bool callbacks) {
    TweenPool& pool = TweenPool::Get();
    const uint32_t version = s.version;
    const double prev = s.seqLastTime;
    const bool forward = time >= prev;
    s.seqLastTime = time;
    const size_t n = s.items.size();
    for (size_t k = 0; k < n; ++k) {
        SequenceItem& item = s.items[forward ? k : n - 1 - k];
        if (item.callback >= 0) {
            if (forward && callbacks && item.start > prev + kEps && item.start <= time + kEps)
                if (!Call(s, s.itemCallbacks[size_t(item.callback)], version)) return false;
            continue;
        }
        if (item.lastLocal < 0 && (!forward || time + kEps < item.start)) continue;
        double local = std::clamp(time - item.start, 0.0, item.span);
        if (local == item.lastLocal) continue;
        item.lastLocal = local;
        TweenData& child = pool.At(item.child);
        double e = local - child.delay;
        if (e < 0) {
            if (!child.started) continue;
            e = 0;
        }
        Goto(child, e, callbacks, callbacks);
        if (s.killed || s.version != version) return false;
    }
    return true;
}

void MarkKilled(TweenData& t) {
    TweenPool& pool = TweenPool::Get();
    t.killed = true;
    t.playing = false;
    pool.dirty = true;
    for (const SequenceItem& item : t.items)
        if (item.child != kNoTween) MarkKilled(pool.At(item.child));
}

void BumpVersion(TweenData& t) {
    ++t.version;
    TweenPool& pool = TweenPool::Get();
    for (const SequenceItem& item : t.items)
        if (item.child != kNoTween) BumpVersion(pool.At(item.child));
}

void Finish(TweenData& t) {
    t.playing = false;
    if (t.autoKill) KillTween(t, true);
}

// A getter or setter threw: the tween ends.
void ValueError(TweenData& t, const char* what) {
    Log::Exception(std::string("Exception while tweening a value: ") + what);
    KillTween(t, false);
}

void CompleteNow(TweenData& t, bool withCallbacks) {
    BumpVersion(t);  // a step running below this call stops
    if (!TargetsAlive(t)) {
        KillTween(t, false);
        return;
    }
    t.delayDone = true;
    // An endless tween ends with the loop it is in.
    if (t.loops < 0) t.loops = int(std::max<int64_t>(t.lastLoop, 0) + 1);
    t.elapsed = double(t.duration) * t.loops;
    const uint32_t version = t.version;
    try {
        if (Goto(t, t.elapsed, true, withCallbacks) && t.completed && !t.killed && t.version == version) Finish(t);
    } catch (const std::exception& e) {
        ValueError(t, e.what());
    } catch (...) {
        ValueError(t, "unknown");
    }
}

}  // namespace

bool TargetsAlive(const TweenData& t) {
    if (t.ownerHandle && !t.ownerHandle->object) return false;
    return !t.moreTargets || (Alive(t.target) && Alive(t.link));
}

inline void StepTween(TweenData& t, double scaledDelta, double unscaledDelta, int frame) {
    if (t.killed || t.isChild || !t.playing || t.completed || t.createdFrame == frame) return;
    double dt = t.unscaled ? unscaledDelta : scaledDelta;
    if (!t.delayDone) {
        // Goto checks the targets once the tween plays.
        if (!TargetsAlive(t)) {
            KillTween(t, false);
            return;
        }
        t.delayElapsed += dt;
        if (t.delayElapsed < double(t.delay) - kEps) return;
        t.delayDone = true;
        dt = std::max(0.0, t.delayElapsed - double(t.delay));
    }
    try {
        // The common frame of a value tween, inside a loop and without an
        // OnUpdate: no callback can run, so the general step is skipped.
        if (t.kind == TweenKind::Value && t.started && !(t.has & kHasUpdate) && t.duration > 0) {
            const double elapsed = t.elapsed + dt, d = t.duration;
            if (t.loops < 0 || elapsed < d * t.loops - kEps) {
                int64_t loop = int64_t((elapsed + kEps) * t.invDuration);
                if (loop == t.lastLoop) {
                    if (!TargetsAlive(t)) {
                        KillTween(t, false);
                        return;
                    }
                    t.elapsed = elapsed;
                    ApplyValue(t, loop, std::max(0.0, elapsed - double(loop) * d));
                    return;
                }
            }
        }
        t.elapsed += dt;
        const uint32_t version = t.version;
        if (Goto(t, t.elapsed, true, true) && t.completed && !t.killed && t.version == version) Finish(t);
    } catch (const std::exception& e) {
        ValueError(t, e.what());
    } catch (...) {
        ValueError(t, "unknown");
    }
}

void KillTween(TweenData& t, bool callOnKill) {
    if (t.killed) return;
    MarkKilled(t);
    if (callOnKill) Fire(t, kHasKill, t.onKill, t.version);
}

void CompleteTween(TweenData& t, bool withCallbacks) {
    if (t.killed || t.isChild || t.completed || t.completing) return;
    t.completing = true;
    CompleteNow(t, withCallbacks);
    t.completing = false;
}

void RestartTween(TweenData& t, bool includeDelay) {
    if (t.killed || t.isChild) return;
    BumpVersion(t);
    try {
        Rewind(t);
    } catch (const std::exception& e) {
        ValueError(t, e.what());
        return;
    }
    t.elapsed = 0;
    t.delayElapsed = 0;
    t.delayDone = !includeDelay;
    t.playing = true;
    t.createdFrame = Time::frameCount;
}

void ApplyFrom(TweenData& t) {
    if (t.kind != TweenKind::Value || t.captured || !TargetsAlive(t)) return;
    float current[4] = {};
    try {
        Read(t, current);
        for (int i = 0; i < t.dims; ++i) {
            t.start[i] = t.relative ? current[i] + t.endGiven[i] : t.endGiven[i];
            t.end[i] = current[i];
        }
        t.captured = true;
        Write(t, t.start);
    } catch (const std::exception& e) {
        ValueError(t, e.what());
    }
}

void StepAll(double scaledDelta, double unscaledDelta, int frame) {
    TweenPool& pool = TweenPool::Get();
    size_t n = pool.active().size();
    for (size_t i = 0; i < n && i < pool.active().size(); ++i)
        StepTween(pool.At(pool.active()[i]), scaledDelta, unscaledDelta, frame);
}

}  // namespace engine::detail

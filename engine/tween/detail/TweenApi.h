// The methods shared by Tween and Sequence handles. A handle is an index and
// a generation: once its tween is gone every method does nothing and the
// queries answer false/0, so keeping a handle past the tween's end is safe.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenEnums.h"

namespace engine {

class Object;
class AnimationCurve;

namespace detail {

struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no tween
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

enum class TweenCallback { Start, Update, StepComplete, Complete, Kill };

void TweenSetEase(TweenId id, Ease ease, float overshoot);
void TweenSetCurve(TweenId id, const AnimationCurve& curve);
void TweenSetLoops(TweenId id, int loops, LoopType type);
void TweenSetDelay(TweenId id, float delay);
void TweenSetUpdate(TweenId id, bool unscaled);
void TweenSetAutoKill(TweenId id, bool autoKill);
void TweenSetTarget(TweenId id, Object* target);
void TweenSetLink(TweenId id, Object* link);
void TweenSetRelative(TweenId id, bool relative);
void TweenFrom(TweenId id);
void TweenSetCallback(TweenId id, TweenCallback which, std::function<void()> fn);
void TweenPlay(TweenId id);
void TweenPause(TweenId id);
void TweenRestart(TweenId id, bool includeDelay);
void TweenKill(TweenId id, bool complete);
void TweenComplete(TweenId id, bool withCallbacks);
bool TweenIsActive(TweenId id);
bool TweenIsPlaying(TweenId id);
bool TweenIsComplete(TweenId id);
float TweenDuration(TweenId id, bool includeLoops);
int TweenCompletedLoops(TweenId id);

template <class Self>
class TweenApi {
public:
    Self SetEase(Ease ease) {
        TweenSetEase(id_, ease, kDefaultOvershoot);
        return self();
    }
    // Back eases: how far past the end they swing.
    Self SetEase(Ease ease, float overshoot) {
        TweenSetEase(id_, ease, overshoot);
        return self();
    }
    // The curve's time axis is scaled to the tween: its last key is the end.
    Self SetEase(const AnimationCurve& curve) {
        TweenSetCurve(id_, curve);
        return self();
    }
    // -1 loops forever.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) {
        TweenSetLoops(id_, loops, type);
        return self();
    }
    // Before the first loop only.
    Self SetDelay(float seconds) {
        TweenSetDelay(id_, seconds);
        return self();
    }
    // true: runs on unscaled time (ignores Time::timeScale).
    Self SetUpdate(bool unscaledTime) {
        TweenSetUpdate(id_, unscaledTime);
        return self();
    }
    // false keeps a completed tween alive for Restart (kill it yourself).
    Self SetAutoKill(bool autoKill = true) {
        TweenSetAutoKill(id_, autoKill);
        return self();
    }
    // The object DOKill finds the tween by; the tween also ends quietly
    // (no callbacks) once it is destroyed.
    Self SetTarget(Object* target) {
        TweenSetTarget(id_, target);
        return self();
    }
    // An extra object the tween dies with (quietly, like its target).
    Self SetLink(Object* link) {
        TweenSetLink(id_, link);
        return self();
    }
    // The end value is an offset from the value at the start.
    Self SetRelative(bool relative = true) {
        TweenSetRelative(id_, relative);
        return self();
    }

    Self OnStart(std::function<void()> fn) {
        TweenSetCallback(id_, TweenCallback::Start, std::move(fn));
        return self();
    }
    Self OnUpdate(std::function<void()> fn) {
        TweenSetCallback(id_, TweenCallback::Update, std::move(fn));
        return self();
    }
    Self OnStepComplete(std::function<void()> fn) {
        TweenSetCallback(id_, TweenCallback::StepComplete, std::move(fn));
        return self();
    }
    Self OnComplete(std::function<void()> fn) {
        TweenSetCallback(id_, TweenCallback::Complete, std::move(fn));
        return self();
    }
    Self OnKill(std::function<void()> fn) {
        TweenSetCallback(id_, TweenCallback::Kill, std::move(fn));
        return self();
    }

    Self Play() {
        TweenPlay(id_);
        return self();
    }
    Self Pause() {
        TweenPause(id_);
        return self();
    }
    // Back to the start values and playing again (OnStart does not run again).
    Self Restart(bool includeDelay = true) {
        TweenRestart(id_, includeDelay);
        return self();
    }
    // Ends the tween now; OnKill runs, OnComplete does not (unless `complete`).
    void Kill(bool complete = false) { TweenKill(id_, complete); }
    // Jumps to the end value and runs OnComplete once. Sequences skip their
    // inner callbacks unless `withCallbacks`.
    void Complete(bool withCallbacks = false) { TweenComplete(id_, withCallbacks); }

    // Alive (not killed, not auto-killed after completing).
    bool IsActive() const { return TweenIsActive(id_); }
    bool IsPlaying() const { return TweenIsPlaying(id_); }
    bool IsComplete() const { return TweenIsComplete(id_); }
    float Duration(bool includeLoops = true) const { return TweenDuration(id_, includeLoops); }
    int CompletedLoops() const { return TweenCompletedLoops(id_); }

    TweenId id() const { return id_; }
    friend bool operator==(const TweenApi& a, const TweenApi& b) { return a.id_ == b.id_; }

protected:
    TweenApi() = default;
    explicit TweenApi(TweenId id) : id_(id) {}
    TweenId id_;

private:
    Self self() const { return static_cast<const Self&>(*this); }
};

}  // namespace detail
}  // namespace engine

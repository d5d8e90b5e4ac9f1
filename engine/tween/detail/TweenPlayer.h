// Moving tweens through time: the per-frame step of a top-level tween, the
// jump to a time (which drives a sequence's children), and the control
// operations that change a tween's course. The step advances time; the
// tweener maps its 0..1 progress through the ease.
#pragma once
#include "engine/tween/detail/TweenData.h"

namespace engine::detail {

// One frame of every top-level tween, in creation order. Tweens created
// meanwhile wait for the next frame; killed ones stay until the sweep.
void StepAll(double scaledDelta, double unscaledDelta, int frame);
// Ends the tween (and its children); OnKill runs when `callOnKill`.
void KillTween(TweenData& t, bool callOnKill);
void CompleteTween(TweenData& t, bool withCallbacks);
void RestartTween(TweenData& t, bool includeDelay);
// The target jumps to the start value of a From tween.
void ApplyFrom(TweenData& t);
bool TargetsAlive(const TweenData& t);

}  // namespace engine::detail

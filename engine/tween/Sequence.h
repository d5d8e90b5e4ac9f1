// A timeline of tweens and callbacks played as one tween. Append places a
// tween after everything so far, Join runs it with the last placed one,
// Insert places it at a time; intervals and callbacks fill the timeline.
// Tweens placed in a sequence are driven by it (their own Play, Pause, Kill
// and Complete do nothing). A sequence takes no more items once it started.
// Its default ease is Linear, so its times are seconds as written.
#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public detail::TweenApi<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(detail::TweenId id) : TweenApi(id) {}
    operator Tween() const { return Tween(id_); }

    Sequence Append(Tween t);
    Sequence Join(Tween t);
    Sequence Insert(float atSeconds, Tween t);
    Sequence AppendInterval(float seconds);
    // Moves everything placed so far later by `seconds`.
    Sequence PrependInterval(float seconds);
    Sequence AppendCallback(std::function<void()> fn);
    Sequence InsertCallback(float atSeconds, std::function<void()> fn);
};

}  // namespace engine

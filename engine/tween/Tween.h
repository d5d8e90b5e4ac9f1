// Handle of one running tween (a value, a path or a sequence). Cheap to copy;
// safe to keep after the tween ended. Created by the shortcuts
// (DOAnchorPos, DOScale...) and by DOTween::To / DOTween::Sequence.
#pragma once
#include "engine/tween/detail/TweenApi.h"

namespace engine {

class Tween : public detail::TweenApi<Tween> {
public:
    Tween() = default;
    explicit Tween(detail::TweenId id) : TweenApi(id) {}

    // Plays from the given end value to the current one: the target jumps to
    // the given value at once. Call before the tween starts (after
    // SetRelative, which makes the given value an offset).
    Tween From() {
        detail::TweenFrom(id_);
        return *this;
    }
};

}  // namespace engine

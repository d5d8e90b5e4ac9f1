/*
 * Moves floating bubbles in two independent ways: a looping tween on the scale, started once, and
 * a position step that the caller repeats each frame, keeping position and direction itself.
 */
#include "game/rewards/BubbleDrift.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/tween/DOTween.h"

namespace rewards {

void StartBubblePulse(engine::Transform* bubble, float size, float duration, const engine::AnimationCurve& curve,
                      engine::Object* link) {
    // The tween starts from the current scale, so this sets its first end: size 0.1 swings between
    // (1.1, 0.9) and (0.9, 1.1). The loop has no end of its own; the link ties its life to another
    // object.
    bubble->localScale = {1 + size, 1 - size, 1};
    engine::Tween pulse =
        engine::DOScale(bubble, {1 - size, 1 + size, 1}, duration).SetLoops(-1, engine::LoopType::Yoyo).SetLink(link);
    if (!curve.keys.empty()) pulse.SetEase(curve);
    else pulse.SetEase(engine::Ease::InOutQuad);
}

engine::Vector2 RandomDirection() {
    const engine::Vector2 dir{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)};
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    return len > 0 ? engine::Vector2{dir.x / len, dir.y / len} : engine::Vector2{1, 0};
}

void Drift(engine::Vector2& p, engine::Vector2& dir, engine::Vector2 min, engine::Vector2 max, float speed, float dt) {
    p.x += dir.x * speed * dt;
    p.y += dir.y * speed * dt;
    if (p.x < min.x || p.x > max.x) {
        // The inner max keeps the bounds in order when the area is smaller than the bubble, since
        // std::clamp is undefined for reversed bounds; the bubble then sits at min.
        p.x = std::clamp(p.x, min.x, std::max(min.x, max.x));
        dir.x = -dir.x;
    }
    if (p.y < min.y || p.y > max.y) {
        p.y = std::clamp(p.y, min.y, std::max(min.y, max.y));
        dir.y = -dir.y;
    }
}

}  // namespace rewards

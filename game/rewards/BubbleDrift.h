// How the floating bubbles of both economies move: a pulse between two
// squashed scales, forever, and a drift through their area at a constant
// speed, bouncing off its borders (the area shrunk by the bubble's radius).
#pragma once
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tween/AnimationCurve.h"

namespace rewards {

// (1 + size, 1 - size) to (1 - size, 1 + size) and back, each leg
// `duration` long on `curve` (in-out quadratic when it has no keys).
void StartBubblePulse(engine::Transform* bubble, float size, float duration, const engine::AnimationCurve& curve,
                      engine::Object* link);
// The unit vector of two random numbers in [-1, 1]; (1, 0) when both are 0.
engine::Vector2 RandomDirection();
// One frame of drift: `pos` moves by dir x speed x dt; crossing a border
// clamps it there and turns that part of `dir` around.
void Drift(engine::Vector2& pos, engine::Vector2& dir, engine::Vector2 min, engine::Vector2 max, float speed, float dt);

}  // namespace rewards

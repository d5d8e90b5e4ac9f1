/*
 * Scatters the clouds on Start, some already in view and some still off to the left, then drifts
 * them every frame and sends each back to the right edge once it is out of sight.
 */
#include "game/puzzle/effects/Background.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

ENGINE_REGISTER_COMPONENT(Background, clouds);

float Background::Random(float min, float max) {
    seed_ = seed_ * 1664525u + 1013904223u;
    // The top 24 bits over 2^24 give a fraction from 0 up to just under 1.
    return min + (max - min) * float(seed_ >> 8) / float(1u << 24);
}

void Background::Start() {
    const engine::Vector2 size = transform()->rectSize();
    for (auto& c : clouds) {
        if (!c) continue;
        const engine::Vector2 cs = c->rectSize();
        c->anchoredPosition = {-Random(0, size.x + cs.x), Random(0, size.y - 0.8f * cs.y)};
    }
}

void Background::Update() {
    const engine::Vector2 size = transform()->rectSize();
    if (size.x <= 0) return;
    for (auto& c : clouds) {
        if (!c) continue;
        const engine::Vector2 cs = c->rectSize();
        float x = c->anchoredPosition.x - 40 * engine::Time::deltaTime * cs.x / size.x;
        // A cloud's x is its left edge, so it must go one cloud width past the left side before it
        // is fully hidden.
        if (x <= -(size.x + cs.x)) {
            x = 0;
            c->anchoredPosition.y = Random(0, size.y - 0.8f * cs.y);
        }
        c->anchoredPosition.x = x;
    }
}

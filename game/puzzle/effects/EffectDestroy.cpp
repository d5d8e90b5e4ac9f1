/*
 * Destroys the root above the component, at once through Dispose or on a timer set in Start when
 * lifeTime is positive.
 */
#include "game/puzzle/effects/EffectDestroy.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

ENGINE_REGISTER_COMPONENT(EffectDestroy, lifeTime);

void EffectDestroy::Dispose() { engine::Destroy(transform()->root()->gameObject()); }

void EffectDestroy::Start() {
    if (lifeTime > 0) engine::Destroy(transform()->root()->gameObject(), lifeTime);
}

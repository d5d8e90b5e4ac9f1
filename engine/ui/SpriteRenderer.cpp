/*
 * Registers the scene sprite's own fields on top of Renderer's.
 */
#include "engine/ui/SpriteRenderer.h"

#include "engine/ComponentRegistry.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT_DERIVED(SpriteRenderer, Renderer, sprite, color, flipX, flipY);

}  // namespace engine::ui

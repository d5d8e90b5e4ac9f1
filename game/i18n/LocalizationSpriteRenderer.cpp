/*
 * Swaps the picture of the sprite renderer on the same object for the one matching the language;
 * with no renderer or no such picture, the object stays as designed.
 */
#include "game/i18n/LocalizationSpriteRenderer.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/i18n/detail/LocalizedPicture.h"

ENGINE_REGISTER_COMPONENT(LocalizationSpriteRenderer, path, spriteName);

void LocalizationSpriteRenderer::Refresh() {
    auto* renderer = gameObject()->GetComponent<engine::ui::SpriteRenderer>();
    if (!renderer) return;
    if (engine::ui::SpritePtr picture = i18n::LoadLocalizedPicture(path, spriteName)) renderer->sprite = picture;
}

/*
 * Swaps the sprite of the Image on the same object for the localized picture, and changes nothing
 * if either is missing.
 */
#include "game/i18n/LocalizationImage.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "game/i18n/detail/LocalizedPicture.h"

ENGINE_REGISTER_COMPONENT(LocalizationImage, path, spriteName);

void LocalizationImage::Refresh() {
    auto* image = gameObject()->GetComponent<engine::ui::Image>();
    if (!image) return;
    engine::ui::SpritePtr picture = i18n::LoadLocalizedPicture(path, spriteName);
    if (!picture) return;
    image->sprite = std::move(picture);
    // Must follow the assignment, since the native size is taken from the sprite in place.
    image->SetNativeSize();
}

#include "game/i18n/LocalizationImage.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "game/i18n/Localization.h"
#include "game/i18n/detail/LocalizedPicture.h"

ENGINE_REGISTER_COMPONENT(LocalizationImage, path, spriteName);

void LocalizationImage::Refresh() {
    auto* image = gameObject()->GetComponent<engine::ui::Image>();
    if (!image) return;
    engine::ui::SpritePtr picture = i18n::LoadLocalizedPicture(path, spriteName);
    if (!picture) return;
    image->sprite = std::move(picture);
    image->SetNativeSize();
}

void LocalizationImage::OnEnable() {
    Refresh();
    Localization::Instance()->OnChangeLanguage.AddEventHandler({this, &LocalizationImage::Refresh});
}

void LocalizationImage::OnDisable() {
    if (Localization* l = Localization::IfBuilt()) l->OnChangeLanguage.RemoveEventHandler({this, &LocalizationImage::Refresh});
}

void LocalizationImage::OnDestroy() { OnDisable(); }

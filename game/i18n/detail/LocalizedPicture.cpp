/*
 * Builds the name of a language-dependent picture and loads the sprite under it.
 */
#include "game/i18n/detail/LocalizedPicture.h"

#include "game/i18n/Localization.h"

namespace i18n {

// The language is read on each call, so a later language change affects only names built
// afterwards. An empty path must become "UI" before back() is called.
std::string LocalizedPictureName(const std::string& path, const std::string& spriteName) {
    std::string folder = path.empty() ? "UI" : path;
    if (folder.back() != '/') folder += '/';
    return folder + spriteName + "_" + ToString(Localization::Instance()->CurrentLanguage());
}

engine::ui::SpritePtr LoadLocalizedPicture(const std::string& path, const std::string& spriteName) {
    return engine::ui::Sprite::Load(LocalizedPictureName(path, spriteName));
}

}  // namespace i18n

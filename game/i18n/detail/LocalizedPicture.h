// The picture name of a language-dependent element: `path` (or "UI") joined
// with `spriteName` + "_" + the Localization language's name.
#pragma once
#include <string>

#include "engine/ui/Sprite.h"

namespace i18n {

std::string LocalizedPictureName(const std::string& path, const std::string& spriteName);
// The picture, or null after the loader's warning when there is none.
engine::ui::SpritePtr LoadLocalizedPicture(const std::string& path, const std::string& spriteName);

}  // namespace i18n

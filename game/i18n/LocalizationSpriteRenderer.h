// On a 2D sprite: like LocalizationImage, without the size change.
#pragma once
#include <string>

#include "game/i18n/detail/LanguageBound.h"

class LocalizationSpriteRenderer : public i18n::LanguageBound {
public:
    std::string path;
    std::string spriteName;

    void Refresh() override;
};

// On a UI text: shows the game-table text of `key` whenever it is enabled;
// with `isFontModefy`, devices whose system language is not Chinese (or
// Simplified Chinese) get `EnFontSize` instead of the template's size.
#pragma once
#include <string>

#include "game/i18n/detail/LanguageBound.h"

class LocalizationLable : public i18n::LanguageBound {
public:
    std::string key;
    bool isFontModefy = false;
    int EnFontSize = 0;
    std::string value;   // carried by the templates, not used
    int sheetIndex = 0;  // carried by the templates, not used

    void Refresh() override;
};

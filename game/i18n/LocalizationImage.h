// On a UI image: shows the picture `path`/`spriteName`_<language> for the
// language of Localization ("UI" when `path` is empty) at its native size,
// whenever it is enabled. A missing picture leaves the template's one.
#pragma once
#include <string>

#include "game/i18n/detail/LanguageBound.h"

class LocalizationImage : public i18n::LanguageBound {
public:
    std::string path;
    std::string spriteName;

    void Refresh() override;
};

// On a UI image: shows the picture `path`/`spriteName`_<language> for the
// language of Localization ("UI" when `path` is empty) at its native size,
// whenever it is enabled. A missing picture leaves the template's one.
#pragma once
#include <string>

#include "engine/Component.h"

class LocalizationImage : public engine::Component {
public:
    std::string path;
    std::string spriteName;

    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

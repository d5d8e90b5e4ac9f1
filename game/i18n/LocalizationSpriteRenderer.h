// On a 2D sprite: like LocalizationImage, without the size change.
#pragma once
#include <string>

#include "engine/Component.h"

class LocalizationSpriteRenderer : public engine::Component {
public:
    std::string path;
    std::string spriteName;

    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

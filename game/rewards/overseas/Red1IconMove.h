// The strip of payment logos under the money offers: its images take the
// badges of Red1AbroadPayImg in turn and drift right at `moveSpeed` units a
// second, each one back at the left edge once past the strip's width. With
// no badge to show the strip shows nothing.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

class Red1IconMove : public engine::Component {
public:
    float maxMoveDistance = 0;
    float moveSpeed = 200;
    std::vector<engine::Ref<engine::Transform>> transformList;  // the strip's logos
    std::vector<engine::Ref<engine::ui::Image>> iconList;
    bool isStartMove = true;
    std::vector<engine::ui::SpritePtr> needChangeList;

    void Start() override;
    void Update() override;
    // Fills the images from `logos` (Start does with the country's).
    void Show(std::vector<engine::ui::SpritePtr> logos);
    void Step(float dt);
};

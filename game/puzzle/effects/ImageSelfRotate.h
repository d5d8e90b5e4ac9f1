// Turns the element clockwise at rotateSpeed degrees per second.
#pragma once

#include "engine/Component.h"

class ImageSelfRotate : public engine::Component {
public:
    float rotateSpeed = 60;

    void Update() override;
};

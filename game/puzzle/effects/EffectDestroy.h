// Lets an effect remove itself: Dispose destroys the root object it sits
// under. With a lifetime set it does so on its own after that many seconds.
#pragma once

#include "engine/Component.h"

class EffectDestroy : public engine::Component {
public:
    float lifeTime = 0;  // seconds; 0 waits for Dispose

    void Dispose();
    void Start() override;
};

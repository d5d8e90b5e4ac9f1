// The size a content-size fitter would give `rect`, computed at once
// (after forcing the layout rebuild) instead of at the next layout pass.
#pragma once

#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/ui/ContentSizeFitter.h"

class SizeCheck {
public:
    static engine::Vector2 GetContentSizeFitterPreferredSize(engine::Transform* rect,
                                                             engine::ui::ContentSizeFitter* contentSizeFitter);
};

// Group opacity and input switches for a whole subtree: alpha multiplies
// into every graphic below, `interactable` false disables the widgets below,
// `blocksRaycasts` false lets pointer events pass through the subtree.
// A group with ignoreParentGroups starts a fresh chain.
#pragma once
#include "engine/Component.h"

namespace engine {
class Transform;
}

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Walks the enabled groups at and above `t`.
    static bool AllowsInteraction(const Transform* t);
    static bool AllowsRaycasts(const Transform* t);
    static float GroupAlpha(const Transform* t);
};

}  // namespace engine::ui

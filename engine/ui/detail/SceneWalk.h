// Depth-first walk over the active objects of the scene in hierarchy order
// (the order the UI draws in). The visitor decides whether to go below.
#pragma once
#include "engine/GameObject.h"

namespace engine::ui::detail {

enum class Walk { Descend, Skip };

template <class F>
void WalkFrom(GameObject* go, F& f) {
    if (!go->activeSelf() || go->destroying()) return;
    if (f(go) == Walk::Skip) return;
    const auto& children = go->transform()->children();
    for (size_t i = 0; i < children.size(); ++i) WalkFrom(children[i]->gameObject(), f);
}

template <class F>
void WalkActive(F&& f) {
    for (GameObject* root : SceneRoots()) WalkFrom(root, f);
}

}  // namespace engine::ui::detail

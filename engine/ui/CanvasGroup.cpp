/*
 * Resolves the canvas groups that affect a transform by climbing its parents, multiplying alphas
 * and requiring every visited switch to be on.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace engine::ui {

namespace {
// Ends when the callback returns false, or after a group with ignoreParentGroups, which itself
// still counts.
template <class F>
void ForGroups(const Transform* t, F&& f) {
    for (; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->enabled() || g->destroying()) continue;
            if (!f(*g) || g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const Transform* t) {
    bool ok = true;
    // The lambda returns the value it assigns, so the first false ends the walk.
    ForGroups(t, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const Transform* t) {
    bool ok = true;
    ForGroups(t, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

float CanvasGroup::GroupAlpha(const Transform* t) {
    float a = 1;
    ForGroups(t, [&](const CanvasGroup& g) {
        // Clamped before multiplying, so an alpha of 3 can't brighten a faded parent.
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

ENGINE_REGISTER_COMPONENT(CanvasGroup, alpha, interactable, blocksRaycasts, ignoreParentGroups);

}  // namespace engine::ui

/*
 * Finds the graphics under a screen point by building a draw list and testing its items one by
 * one.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(Vector2 screen) {
    Canvas::ForceUpdateCanvases();
    DrawList list;
    list.Build();
    std::vector<RaycastResult> hits;
    const auto& items = list.items();
    // Later items are drawn on top, so walking backwards gives the topmost hit first without
    // sorting.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        const DrawItem& it = items[size_t(i)];
        Graphic* g = it.graphic;
        if (!g || !g->raycastTarget || !it.blocksRaycasts || !it.raycaster || !it.raycaster->enabled()) continue;
        const DrawBatch& b = list.batches()[size_t(it.batch)];
        // The inverse of the graphic's path to the screen brings the point into its local space,
        // so rotation and scale need no special case.
        Affine2D toScreen = b.screenFromWorld * g->transform()->LocalToWorld();
        Vector2 local = toScreen.Inverse().Apply(screen);
        if (!g->RaycastLocal(local)) continue;
        hits.push_back({g->gameObject(), g, b.sortingLayer, b.sortingOrder, i, screen});
    }
    return hits;
}

ENGINE_REGISTER_COMPONENT(GraphicRaycaster);

}  // namespace engine::ui

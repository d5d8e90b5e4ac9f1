/*
 * Flattens the scene into draw items and the batches they belong to. Build walks every root
 * depth-first, and the walk hands each child its own copy of the inherited state, so a group or
 * canvas affects its own object and what lies below it, not its siblings. Items first refer to
 * batches by creation index. Build then ranks the batches, rewrites those indices and regroups the
 * items to match, so an item's batch is a valid index into batches_ when it returns.
 */
#include "engine/ui/DrawList.h"

#include <algorithm>
#include <numeric>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Renderer.h"

namespace engine::ui {

namespace {

struct State {
    float alpha = 1;
    bool blocks = true;
    GraphicRaycaster* raycaster = nullptr;
    int batch = -1;  // -1: under no canvas
    Affine2D screenFromWorld;
};

struct Walker {
    std::vector<DrawItem>& items;
    std::vector<DrawBatch>& batches;
    bool haveCamera = false;
    Affine2D camera{};

    // Computed on first use and then shared, so a scene without renderers outside canvases never
    // asks for the camera.
    const Affine2D& Camera() {
        if (!haveCamera) {
            camera = CameraScreenFromWorld();
            haveCamera = true;
        }
        return camera;
    }

    int NewBatch(int layer, int order, const Canvas* canvas, const Affine2D& m, bool pixelPerfect) {
        batches.push_back({layer, order, canvas, m, pixelPerfect});
        return int(batches.size()) - 1;
    }

    void Visit(GameObject* go, State s) {
        if (!go->activeSelf() || go->destroying()) return;
        const auto& comps = go->components();
        // Groups and canvases are settled before anything is emitted, so the order of components
        // on one object does not decide which alpha or batch its graphics get.
        for (auto& up : comps) {
            Component* c = up.get();
            if (c->destroying()) continue;
            if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
                if (!g->enabled()) continue;
                float a = std::clamp(g->alpha, 0.0f, 1.0f);
                // With 0.5 inherited and 0.5 here the result is 0.25, or 0.5 if parent groups are
                // ignored.
                s.alpha = g->ignoreParentGroups ? a : s.alpha * a;
                s.blocks = g->ignoreParentGroups ? g->blocksRaycasts : s.blocks && g->blocksRaycasts;
            } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
                if (!cv->enabled()) return;  // hides the whole subtree
                if (s.batch < 0) {
                    s.screenFromWorld = cv->ScreenFromWorld();
                    s.batch = NewBatch(cv->sortingLayer, cv->sortingOrder, cv, s.screenFromWorld, cv->pixelPerfect);
                } else if (cv->overrideSorting) {
                    // A nested canvas that overrides sorting gets its own batch but keeps the
                    // outer canvas's transform; without the override it draws in the outer batch.
                    s.batch = NewBatch(cv->sortingLayer, cv->sortingOrder, cv, s.screenFromWorld,
                                       cv->pixelPerfect || batches[size_t(s.batch)].pixelPerfect);
                }
                if (auto* r = go->GetComponent<GraphicRaycaster>()) s.raycaster = r;
            }
        }
        for (auto& up : comps) {
            Component* c = up.get();
            if (c->destroying() || !c->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c)) {
                if (s.batch >= 0) items.push_back({g, nullptr, s.alpha, s.blocks, s.raycaster, s.batch});
            } else if (auto* r = dynamic_cast<Renderer*>(c)) {
                int batch = s.batch;
                // The new index stays out of s.batch, so children still count as being under no
                // canvas.
                if (batch < 0) batch = NewBatch(r->sortingLayer, r->sortingOrder, nullptr, Camera(), false);
                items.push_back({nullptr, r, s.alpha, s.blocks, nullptr, batch});
            }
        }
        const auto& children = go->transform()->children();
        for (size_t i = 0; i < children.size(); ++i) Visit(children[i]->gameObject(), s);
    }
};

}  // namespace

void DrawList::Build() {
    items_.clear();
    batches_.clear();
    Walker w{items_, batches_};
    for (GameObject* root : SceneRoots()) w.Visit(root, State{});
    // With a single batch every item already has index 0 and is in hierarchy order.
    if (batches_.size() <= 1) return;
    // Rank batches by sorting; hierarchy order (creation order) breaks ties.
    // An insertion sort: stable, in place, and there are few batches.
    const size_t n = batches_.size();
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0);
    auto before = [&](int a, int b) {
        const DrawBatch& x = batches_[size_t(a)];
        const DrawBatch& y = batches_[size_t(b)];
        if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
        return x.sortingOrder < y.sortingOrder;
    };
    for (size_t i = 1; i < n; ++i) {
        const int v = order_[i];
        size_t j = i;
        // The strict comparison stops at equal keys, which keeps ties in creation order.
        for (; j > 0 && before(v, order_[j - 1]); --j) order_[j] = order_[j - 1];
        order_[j] = v;
    }
    rank_.resize(n);
    sortedBatches_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Inverts order_: {2, 0, 1} gives ranks {1, 2, 0}.
        rank_[size_t(order_[i])] = int(i);
        sortedBatches_[i] = batches_[size_t(order_[i])];
    }
    batches_.swap(sortedBatches_);
    // Items by their batch's rank, hierarchy order kept within a batch (a
    // counting sort).
    firstOfBatch_.assign(n + 1, 0);
    for (auto& it : items_) {
        it.batch = rank_[size_t(it.batch)];
        // Counting one slot higher makes the running sum yield start positions: batch sizes 2, 0,
        // 3 become {0, 2, 2, 5}.
        ++firstOfBatch_[size_t(it.batch) + 1];
    }
    for (size_t b = 1; b <= n; ++b) firstOfBatch_[b] += firstOfBatch_[b - 1];
    sortedItems_.resize(items_.size());
    for (const auto& it : items_) sortedItems_[size_t(firstOfBatch_[size_t(it.batch)]++)] = it;
    items_.swap(sortedItems_);
}

}  // namespace engine::ui

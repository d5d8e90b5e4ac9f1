// What the canvases and world renderers show this frame, in draw order:
// batches sorted by sorting layer and order (hierarchy order breaks ties),
// each batch in hierarchy order. Raycasts read it back to front. Built from
// the scene on demand; it holds plain pointers valid until the scene changes.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace engine::ui {

class Canvas;
class Graphic;
class GraphicRaycaster;
class Renderer;

struct DrawBatch {
    int sortingLayer = 0;
    int sortingOrder = 0;
    const Canvas* canvas = nullptr;  // the sorting canvas; null for a world renderer
    Affine2D screenFromWorld;        // world to screen pixels (origin bottom left)
    bool pixelPerfect = false;
};

struct DrawItem {
    Graphic* graphic = nullptr;    // one of these two is set
    Renderer* renderer = nullptr;
    float alpha = 1;               // canvas group alpha
    bool blocksRaycasts = true;
    GraphicRaycaster* raycaster = nullptr;
    int batch = 0;
};

class DrawList {
public:
    void Build();
    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }

private:
    std::vector<DrawItem> items_;
    std::vector<DrawBatch> batches_;
    // Scratch of the sort, kept so that a frame like the last allocates nothing.
    std::vector<int> order_, rank_, firstOfBatch_;
    std::vector<DrawBatch> sortedBatches_;
    std::vector<DrawItem> sortedItems_;
};

}  // namespace engine::ui

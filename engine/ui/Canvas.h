// A drawing surface of the UI. A root canvas (no enabled canvas above it)
// covers the screen: its rect is the screen size divided by the scale
// factor of its CanvasScaler, and it sits at the world origin with unit
// scale, so every root canvas shares one world space in canvas units.
// Canvases draw by sorting layer, then order in layer, then hierarchy
// order; a nested canvas draws with its parent unless overrideSorting is
// set. A disabled canvas hides (and stops clicks on) its whole subtree.
#pragma once
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingLayer = 0;  // the sorting layer as its numeric order
    int sortingOrder = 0;
    bool overrideSorting = false;
    bool pixelPerfect = false;
    Ref<Camera> worldCamera;

    // No enabled canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Canvas units to screen pixels (1 for world-space canvases).
    float scaleFactor() const;
    // The canvas whose sorting this one draws with (itself when root or overriding).
    const Canvas* sortingCanvas() const;

    // Screen pixels (origin bottom left) from world coordinates, for
    // everything under this canvas.
    Affine2D ScreenFromWorld() const;
    Vector2 WorldToScreenPoint(Vector3 world) const { return ScreenFromWorld().Apply({world.x, world.y}); }
    Vector3 ScreenToWorldPoint(Vector2 screen) const;

    // Applies the scalers to the root canvases and runs the automatic
    // layout. The engine does this every frame after Update; call it when
    // code needs sizes at once.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Engine internals: fits a root canvas's rect to the screen.
    void InternalFitRoot();
};

// Screen pixels from world coordinates through the main camera (world-space
// renderers and canvases). Without a camera: centred on the world origin,
// one world unit per reference pixel.
Affine2D CameraScreenFromWorld();
// The mapping that applies to `t`: its root canvas's, else the camera's.
Affine2D ScreenFromWorldFor(const Transform* t);

}  // namespace engine::ui

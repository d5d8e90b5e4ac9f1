/*
 * Works out which enabled canvas governs a transform, and the 2D mapping from world coordinates to
 * screen pixels that follows from it. A system run after Update calls ForceUpdateCanvases, which
 * fits each live root canvas to the screen and then runs the automatic layout under it, so that
 * layout sees the new size. Screen-space roots map through their own rect and scale factor,
 * world-space ones through the main camera, and nested canvases use the mapping of their root.
 */
#include "engine/ui/Canvas.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/detail/EnumJson.h"
#include "engine/ui/detail/SceneWalk.h"

namespace engine::ui {

ENGINE_UI_ENUM_JSON(RenderMode, {
    {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
    {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
    {RenderMode::WorldSpace, "WorldSpace"},})

namespace {
// Enabled canvases on active objects, in the order they were enabled: the
// per-frame update visits these instead of walking the whole scene.
std::vector<Canvas*>& LiveCanvases() {
    static std::vector<Canvas*> live;
    return live;
}

// Looks at the component's own enabled flag; whether the object is active isn't checked.
Canvas* EnabledCanvasOn(const GameObject* go) {
    for (auto& c : go->components())
        if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->enabled() && !cv->destroying()) return cv;
    return nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (EnabledCanvasOn(t->gameObject())) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The climb goes on after a hit, so the topmost enabled canvas wins.
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = EnabledCanvasOn(t->gameObject())) root = c;
    return const_cast<Canvas*>(root);
}

const Canvas* Canvas::sortingCanvas() const {
    if (overrideSorting) return this;
    // Stops at the nearest ancestor that overrides sorting or is the root, passing over plain
    // nested canvases.
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = EnabledCanvasOn(t->gameObject()); c && (c->overrideSorting || c->isRootCanvas())) return c;
    return this;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1;
    auto* scaler = root->gameObject()->GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ComputeScaleFactor(float(Screen::width), float(Screen::height)) : 1;
}

Affine2D Canvas::ScreenFromWorld() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return CameraScreenFromWorld();
    const Transform* rt = root->transform();
    float s = root->scaleFactor();
    Vector2 size = rt->rectSize();
    // The offset moves the rect's lower left corner to pixel 0. A 1080 x 1920 rect with a centred
    // pivot and scale 0.5 gets offsets 270 and 480, so local (-540, -960) lands on (0, 0).
    Affine2D toScreen{s, 0, 0, s, rt->pivot.x * size.x * s, rt->pivot.y * size.y * s};
    return toScreen * rt->LocalToWorld().Inverse();
}

Vector3 Canvas::ScreenToWorldPoint(Vector2 screen) const {
    Vector2 w = ScreenFromWorld().Inverse().Apply(screen);
    return {w.x, w.y, 0};
}

void Canvas::InternalFitRoot() {
    if (renderMode == RenderMode::WorldSpace) return;
    Transform* t = transform();
    float s = scaleFactor();
    Vector2 size{float(Screen::width) / s, float(Screen::height) / s};
    t->anchorMin = t->anchorMax = {0.5f, 0.5f};
    t->pivot = {0.5f, 0.5f};
    t->SetSizeWithCurrentAnchors(true, size.x);
    t->SetSizeWithCurrentAnchors(false, size.y);
    t->localEulerAngles = {};
    // Cancels the parent's scale: 2 above gives 0.5 here, for a world scale of 1. A zero scale
    // can't be inverted, so 1 is used.
    Vector3 ps = t->parent() ? t->parent()->lossyScale() : Vector3::one();
    t->localScale = {ps.x != 0 ? 1 / ps.x : 1, ps.y != 0 ? 1 / ps.y : 1, 1};
    // Writes the position only when x or y is off the origin, and keeps z.
    if (t->position() != Vector3{0, 0, t->position().z}) t->setPosition({0, 0, t->position().z});
}

void Canvas::Awake() {
    if (isRootCanvas()) InternalFitRoot();
}

void Canvas::OnEnable() {
    LiveCanvases().push_back(this);
    if (isRootCanvas()) InternalFitRoot();
}

void Canvas::OnDisable() { std::erase(LiveCanvases(), this); }

void Canvas::ForceUpdateCanvases() {
    // A snapshot: a layout rebuild may enable or disable canvases.
    static std::vector<Ref<Canvas>> roots;
    roots.clear();
    for (Canvas* c : LiveCanvases())
        if (c->isRootCanvas()) roots.emplace_back(c);
    // Each ref is tested again, since the rebuild of an earlier root may have destroyed or
    // disabled this canvas.
    for (auto& ref : roots)
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled()) {
            c->InternalFitRoot();
            LayoutRebuilder::AutoRebuild(c->transform());
        }
    roots.clear();
}

Affine2D CameraScreenFromWorld() {
    Camera* cam = Camera::main();
    float half = cam && cam->orthographicSize > 0 ? cam->orthographicSize : 960;
    Vector2 at = cam ? Vector2(cam->transform()->position()) : Vector2{};
    // Pixels per world unit: a half height of 5 on a screen 1000 pixels high gives 100.
    float s = float(Screen::height) / (2 * half);
    return Affine2D{s, 0, 0, s, float(Screen::width) / 2 - at.x * s, float(Screen::height) / 2 - at.y * s};
}

Affine2D ScreenFromWorldFor(const Transform* t) {
    Canvas* top = nullptr;
    for (; t; t = t->parent())
        if (Canvas* c = EnabledCanvasOn(t->gameObject())) top = c;
    return top ? top->ScreenFromWorld() : CameraScreenFromWorld();
}

namespace {
void UpdateCanvasesSystem() { Canvas::ForceUpdateCanvases(); }
const bool registered = Engine::AddSystem(SystemPhase::AfterUpdate, &UpdateCanvasesSystem);
}  // namespace

ENGINE_REGISTER_COMPONENT(Canvas, renderMode, sortingLayer, sortingOrder, overrideSorting, pixelPerfect, worldCamera);

}  // namespace engine::ui

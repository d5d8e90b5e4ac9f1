/*
 * Finds the nearest canvas at or above this node and scales the image to cover it. Start runs Fit
 * as a coroutine, which may wait for the canvas to settle before Apply sets the size once; later
 * canvas changes are not followed.
 */
#include "game/frame/ImageAutoSize.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

ENGINE_REGISTER_COMPONENT(ImageAutoSize);

namespace {

engine::ui::Canvas* FindCanvas(engine::Transform* t) {
    for (; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<engine::ui::Canvas>()) return c;
    return nullptr;
}

}  // namespace

engine::Vector2 ImageAutoSize::CoverSize(engine::Vector2 canvas, engine::Vector2 picture) {
    if (canvas.x <= 0 || picture.x <= 0 || picture.y <= 0) return picture;
    // The larger of the two scales wins, so neither side falls short. A 1080x1920 picture on a
    // 1080x2340 canvas: 2.17 > 1.78, so s = 2340/1920 = 1.21875 and the result is 1316.25x2340.
    const float s = canvas.y / canvas.x > picture.y / picture.x ? canvas.y / picture.y : canvas.x / picture.x;
    return {picture.x * s, picture.y * s};
}

void ImageAutoSize::Start() { StartCoroutine(Fit()); }

engine::Routine ImageAutoSize::Fit() {
    engine::ui::Canvas* canvas = FindCanvas(transform());
    if (!canvas) co_return;
    // A scaler that matches height changes the canvas size in its layout pass.
    auto* scaler = canvas->gameObject()->GetComponent<engine::ui::CanvasScaler>();
    if (scaler && scaler->matchWidthOrHeight != 0) co_await engine::WaitForEndOfFrame{};
    Apply();
}

void ImageAutoSize::Apply() {
    auto* image = gameObject()->GetComponent<engine::ui::Image>();
    engine::ui::Canvas* canvas = FindCanvas(transform());
    // Looked up again because Fit may have waited since its own search.
    if (!image || !image->sprite || !canvas) return;
    // A canvas or picture with no size (a minimised window) leaves it as it is.
    const engine::Vector2 area = canvas->transform()->rectSize(), picture = image->sprite->size;
    if (area.x <= 0 || area.y <= 0 || picture.x <= 0 || picture.y <= 0) return;
    const engine::Vector2 size = CoverSize(area, picture);
    transform()->SetSizeWithCurrentAnchors(true, size.x);
    transform()->SetSizeWithCurrentAnchors(false, size.y);
}

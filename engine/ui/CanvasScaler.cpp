/*
 * Turns a screen size into screen pixels per canvas unit, either from a fixed factor or by
 * comparing the screen with the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/ui/detail/EnumJson.h"

namespace engine::ui {

ENGINE_UI_ENUM_JSON(CanvasScaler::ScaleMode, {
    {CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
    {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
    {CanvasScaler::ScaleMode::ConstantPhysicalSize, "ConstantPhysicalSize"},})
ENGINE_UI_ENUM_JSON(CanvasScaler::ScreenMatchMode, {
    {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
    {CanvasScaler::ScreenMatchMode::Expand, "Expand"},
    {CanvasScaler::ScreenMatchMode::Shrink, "Shrink"},})

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    // Both constant modes take this path and ignore the screen size.
    if (uiScaleMode != ScaleMode::ScaleWithScreenSize) return scaleFactor > 0 ? scaleFactor : 1;
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1;
    float sx = w / rw, sy = h / rh;
    switch (screenMatchMode) {
        // The smaller ratio lets the whole reference area fit on the screen; Shrink's larger one
        // may leave part of it outside.
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Averaging logs treats doubling and halving as equal steps: ratios 2 and 0.5 at m =
            // 0.5 give 1, where a plain average gives 1.25.
            return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
        }
    }
}

ENGINE_REGISTER_COMPONENT(CanvasScaler, uiScaleMode, scaleFactor, referenceResolution, screenMatchMode,
                          matchWidthOrHeight, referencePixelsPerUnit);

}  // namespace engine::ui

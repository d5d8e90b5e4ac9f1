/*
 * Rebuilds the layout of a rectangle, then reads its size on each axis as the fitter's mode for
 * that axis asks.
 */
#include "game/frame/SizeCheck.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

engine::Vector2 SizeCheck::GetContentSizeFitterPreferredSize(engine::Transform* rect,
                                                             engine::ui::ContentSizeFitter* contentSizeFitter) {
    using Fit = engine::ui::ContentSizeFitter::FitMode;
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    auto axis = [&](int a, Fit mode) {
        // Every mode other than MinSize, Unconstrained included, gives the preferred size.
        return mode == Fit::MinSize ? engine::ui::LayoutUtility::GetMinSize(rect, a)
                                    : engine::ui::LayoutUtility::GetPreferredSize(rect, a);
    };
    return {axis(0, contentSizeFitter->horizontalFit), axis(1, contentSizeFitter->verticalFit)};
}

/*
 * Turns a text component's settings into styled spans and a laid-out block, and answers size
 * questions about it. Spans builds the styles, Compute lays them out for one font size, and
 * GetLayout picks that size, by search when best fit is on. The layout, the preferred width and
 * the preferred height each have their own cached result, recomputed when a key made from the
 * current settings differs from the stored one.
 */
#include "engine/ui/Text.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/detail/EnumJson.h"

namespace engine::ui {

ENGINE_UI_ENUM_JSON(FontStyle, {
    {FontStyle::Normal, "Normal"},
    {FontStyle::Bold, "Bold"},
    {FontStyle::Italic, "Italic"},
    {FontStyle::BoldAndItalic, "BoldAndItalic"},
})
ENGINE_UI_ENUM_JSON(HorizontalWrapMode, {
    {HorizontalWrapMode::Wrap, "Wrap"},
    {HorizontalWrapMode::Overflow, "Overflow"},
})
ENGINE_UI_ENUM_JSON(VerticalWrapMode, {
    {VerticalWrapMode::Truncate, "Truncate"},
    {VerticalWrapMode::Overflow, "Overflow"},
})

std::vector<RichSpan> Text::Spans(int size) const {
    RichSpan base;
    base.color = color;
    base.size = size;
    base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    // A size tag gives an absolute number, so it is rescaled below when another size is tried:
    // with fontSize 40 and size 20, a tag of 50 becomes 50 * 20 / 40 = 25.
    auto spans = ParseRichText(text, base, supportRichText);
    // Sizes from tags scale with best fit like the rest of the text.
    if (size != fontSize && fontSize > 0)
        for (auto& s : spans)
            if (s.size != size) s.size = std::max(1, s.size * size / fontSize);
    return spans;
}

Text::Key Text::MakeKey(Vector2 size, bool wrap) const {
    Key k;
    k.text = text;
    k.fontSize = fontSize;
    k.minSize = resizeTextMinSize;
    k.maxSize = resizeTextMaxSize;
    k.style = int(fontStyle);
    k.alignment = int(alignment);
    k.rich = supportRichText;
    k.wrap = wrap;
    k.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    k.bestFit = resizeTextForBestFit;
    k.lineSpacing = lineSpacing;
    k.size = size;
    return k;
}

TextLayoutResult Text::Compute(const Key& k, int size) const {
    TextLayoutSettings s;
    s.size = k.size;
    s.alignment = alignment;
    s.wrap = k.wrap;
    s.truncate = k.truncate;
    s.lineSpacing = lineSpacing;
    s.baseSize = size;
    return LayoutText(Spans(size), s);
}

// The reference points at the cached layout, whose contents change at the next recompute.
const TextLayoutResult& Text::GetLayout() const {
    Key k = MakeKey(transform()->rectSize(), horizontalOverflow == HorizontalWrapMode::Wrap);
    if (haveLayout_ && k == layoutKey_) return layout_;
    int size = fontSize;
    if (resizeTextForBestFit && k.size.x > 0 && k.size.y > 0) {
        // Largest size in [min, max] whose lines fit the rect.
        Key probe = k;
        // Truncation is off while probing, so text that is too tall isn't cut to the rect and
        // taken as fitting.
        probe.truncate = false;
        int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
        // If no size fits, the smallest one is used.
        size = lo;
        // A binary search that counts on larger sizes needing more room. From 10 to 40 it tries 25
        // first, then 33 if that fits or 17 if it doesn't.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            TextLayoutResult r = Compute(probe, mid);
            // The small slack keeps float rounding from refusing a size that fits exactly.
            if (r.height <= k.size.y + 0.01f && r.width <= k.size.x + 0.01f) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    layout_ = Compute(k, size);
    layoutSize_ = size;
    layoutKey_ = std::move(k);
    haveLayout_ = true;
    return layout_;
}

int Text::effectiveFontSize() const {
    // Brings layoutSize_ up to date before it is read.
    GetLayout();
    return layoutSize_;
}

float Text::preferredWidth() const {
    // Unwrapped and with a zero size in the key, so resizing the rect doesn't cause a new
    // measurement. It uses fontSize, not the best-fit size.
    Key k = MakeKey({0, 0}, false);
    k.truncate = false;
    if (!haveWidth_ || !(k == widthKey_)) {
        width_ = Compute(k, fontSize).width;
        widthKey_ = std::move(k);
        haveWidth_ = true;
    }
    return width_;
}

float Text::preferredHeight() const {
    // The rect's width matters for wrapping, but its height is left out, so a layout that sets the
    // height from this value doesn't invalidate it.
    Key k = MakeKey({transform()->rectSize().x, 0}, horizontalOverflow == HorizontalWrapMode::Wrap);
    k.truncate = false;
    if (!haveHeight_ || !(k == heightKey_)) {
        height_ = Compute(k, fontSize).height;
        heightKey_ = std::move(k);
        haveHeight_ = true;
    }
    return height_;
}

ENGINE_REGISTER_COMPONENT_DERIVED(Text, Graphic, text, fontSize, fontStyle, alignment, supportRichText,
                          lineSpacing, horizontalOverflow, verticalOverflow, resizeTextForBestFit, resizeTextMinSize,
                          resizeTextMaxSize, vertexGradient, gradientTop, gradientBottom);

}  // namespace engine::ui

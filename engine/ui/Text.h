// A UI text: string, font size (canvas units), style, colour, alignment,
// wrapping and rich text (see RichText.h). Layout is computed on demand and
// cached until something it depends on changes. The font covers Chinese.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic, public ILayoutElement {
public:
    Text() { color = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1); }

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // Placed in the current rect (best fit applied).
    const TextLayoutResult& GetLayout() const;
    // Size wanted without wrapping / with wrapping at the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    // The font size in effect (differs from fontSize under best fit).
    int effectiveFontSize() const;
    // Spans after rich-text parsing at the given base size.
    std::vector<RichSpan> Spans(int size) const;
    // The colour a run is drawn in: the text's colour, or its tag's colour
    // with the text's alpha (so a fading text fades its coloured parts too).
    Color RunColor(const TextRun& run) const {
        if (!run.colorTagged) return color;
        Color c = run.color;
        c.a *= color.a;
        return c;
    }

    float LayoutPreferredWidth() const override { return preferredWidth(); }
    float LayoutPreferredHeight() const override { return preferredHeight(); }

    // Set by an input field that has focus: the renderer draws a caret.
    bool caretVisible = false;
    // A vertical colour gradient multiplied into every line of glyphs (top
    // to bottom), for text effects that colour glyph tops and bottoms.
    bool vertexGradient = false;
    Color gradientTop = Color::white();
    Color gradientBottom = Color::white();

private:
    struct Key {
        std::string text;
        int fontSize = 0, minSize = 0, maxSize = 0;
        int style = 0, alignment = 0;
        bool rich = false, wrap = false, truncate = false, bestFit = false;
        float lineSpacing = 0;
        Vector2 size;
        bool operator==(const Key&) const = default;
    };
    Key MakeKey(Vector2 size, bool wrap) const;
    TextLayoutResult Compute(const Key& k, int size) const;

    mutable Key layoutKey_, widthKey_, heightKey_;
    mutable bool haveLayout_ = false, haveWidth_ = false, haveHeight_ = false;
    mutable TextLayoutResult layout_;
    mutable int layoutSize_ = 0;
    mutable float width_ = 0, height_ = 0;
};

}  // namespace engine::ui

// Line breaking and placement of styled text inside a rect: words wrap at
// spaces, CJK text at any character, an over-long word at characters;
// explicit line breaks always break. Coordinates are canvas units from the
// rect's top-left corner, y down.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

struct TextRun {
    std::string text;
    float x = 0, y = 0;  // top of the run's glyph box (baseline minus ascent)
    float width = 0;
    int size = 14;
    bool bold = false, italic = false;
    Color color;
    bool colorTagged = false;
};

struct TextLayoutSettings {
    Vector2 size;  // the rect
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncate = false;  // drop lines below the rect (the first line always stays)
    float lineSpacing = 1;
    int baseSize = 14;      // line height of empty lines
};

struct TextLayoutResult {
    std::vector<TextRun> runs;
    float width = 0;   // widest line
    float height = 0;  // all lines
    int lineCount = 0;
    // Where an input caret goes (after the last character).
    Vector2 caret;
    float caretHeight = 0;
};

TextLayoutResult LayoutText(const std::vector<RichSpan>& spans, const TextLayoutSettings& settings);

}  // namespace engine::ui

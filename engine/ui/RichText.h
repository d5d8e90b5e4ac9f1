// The rich-text tags the game's texts use: <color=#RRGGBB> (also #RRGGBBAA
// and a few colour names), <size=N>, <b> and <i>, nested. As in the engine
// the game was written for, a tag only counts when it is closed by its
// matching end tag in the right nesting; anything else is shown as typed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine::ui {

struct RichSpan {
    std::string text;
    Color color;
    int size = 14;
    bool bold = false;
    bool italic = false;
    bool colorTagged = false;  // the colour comes from a <color> tag
};

// Splits `text` into spans of one style. `base` gives the style outside
// any tag (its text is ignored). With rich text off the whole text is one
// span. Empty spans are dropped.
std::vector<RichSpan> ParseRichText(std::string_view text, const RichSpan& base, bool richText = true);

// The text without the tags that count (what the player reads).
std::string StripRichText(std::string_view text);

}  // namespace engine::ui

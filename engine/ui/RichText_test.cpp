/*
 * Checks the tag parser by printing its spans as short strings and comparing them with a table of
 * expected pictures. The table covers nested tags, tags that don't pair up and values that can't
 * be read, the last two of which must come back as typed. Alpha isn't part of the picture, so a
 * separate test looks at it, together with the switch that turns tags off and the stripping of
 * tags.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

// Compact picture of the spans: "text|#rrggbb|size|b|i" per span.
std::string Describe(const std::vector<RichSpan>& spans) {
    std::string out;
    for (const auto& s : spans) {
        // Six hex digits and the terminating zero need seven bytes.
        char hex[8];
        // Adding 0.5 rounds to the nearest byte instead of cutting off, so a channel parsed from
        // hex prints as the same digits.
        std::snprintf(hex, sizeof hex, "%02x%02x%02x", int(s.color.r * 255 + 0.5f), int(s.color.g * 255 + 0.5f),
                      int(s.color.b * 255 + 0.5f));
        out += "[" + s.text + "|" + hex + "|" + std::to_string(s.size) + (s.bold ? "|b" : "") + (s.italic ? "|i" : "") + "]";
    }
    return out;
}

TEST(RichText, ParsesTheTagsTheGameUses) {
    RichSpan base;
    // The base is white at size 40, so a different colour or size in an expected span must come
    // from a tag.
    base.color = Color(1, 1, 1, 1);
    base.size = 40;
    struct Case {
        const char* text;
        const char* spans;
    } cases[] = {
        {"plain", "[plain|ffffff|40]"},
        {"<color=#F2740E>yue</color> 12", "[yue|f2740e|40][ 12|ffffff|40]"},
        // The highlight the step texts wrap around numbers: three nested tags.
        {"step <color=#F84904><size=50><b>3</b></size></color> of 5",
         "[step |ffffff|40][3|f84904|50|b][ of 5|ffffff|40]"},
        {"+10<size=30>Gold</size>", "[+10|ffffff|40][Gold|ffffff|30]"},
        {"<size=84><color=#F7E5CF>A\n\n</color></size><size=50>B</size>", "[A\n\n|f7e5cf|84][B|ffffff|50]"},
        {"<color=#FF000080>half</color>", "[half|ff0000|40]"},
        {"<color=red>r</color><i>i</i>", "[r|ff0000|40][i|ffffff|40|i]"},
        // Tags that do not close, or close out of order, are text.
        {"<b>open", "[<b>open|ffffff|40]"},
        {"a</b>", "[a</b>|ffffff|40]"},
        {"<b>x</i></b>", "[x</i>|ffffff|40|b]"},
        {"<b><i>x</b>", "[<b><i>x</b>|ffffff|40]"},
        // Malformed values are text too.
        {"<color=#12>x</color>", "[<color=#12>x</color>|ffffff|40]"},
        {"<size=big>x</size>", "[<size=big>x</size>|ffffff|40]"},
        {"<color=nocolour>x</color>", "[<color=nocolour>x</color>|ffffff|40]"},
        {"1 < 2 > 0", "[1 < 2 > 0|ffffff|40]"},
        {"<b></b>", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Describe(ParseRichText(c.text, base)), c.spans) << c.text;
}

TEST(RichText, TagAlphaAndSwitchOff) {
    RichSpan base;
    auto spans = ParseRichText("<color=#FF000080>x</color>", base);
    ASSERT_EQ(spans.size(), 1u);
    // Hex 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(spans[0].color.a, 128 / 255.0f, 1e-3);
    // With tags off the markup stays in the text, and size 14 is the default of RichSpan.
    EXPECT_EQ(Describe(ParseRichText("<b>x</b>", base, false)), "[<b>x</b>|ffffff|14]");
    EXPECT_EQ(StripRichText("<color=#A05614><size=120>88.5</size></color> left"), "88.5 left");
}

}  // namespace
}  // namespace engine::ui

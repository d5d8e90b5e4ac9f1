/*
 * Checks line breaking, alignment and truncation against a fake font whose widths can be added up
 * by hand. The fixture swaps the global FontMetrics for the duration of a test, because LayoutText
 * fetches it by itself. Text goes through ParseRichText at size 20, so an ordinary line is 30 high
 * with an ascent of 20.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include "engine/ui/FontMetrics.h"

namespace engine::ui {
namespace {

// Round numbers: Latin 10 wide, spaces 5, CJK 20; lines size + 10 high.
class GridMetrics : public FontMetrics {
public:
    // Size and style are ignored, so bold or enlarged letters are still 10 wide; only heights
    // depend on the size.
    float Width(std::string_view s, int, bool, bool) override {
        float w = 0;
        for (size_t i = 0; i < s.size();) {
            char32_t c = Utf8Next(s, i);
            w += c == ' ' ? 5 : c < 0x2E80 ? 10 : 20;
        }
        return w;
    }
    float LineHeight(int size) override { return float(size + 10); }
    float Ascent(int size) override { return float(size); }
};

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { FontMetrics::Set(&grid); }
    void TearDown() override { FontMetrics::Set(saved); }

    TextLayoutResult Layout(const std::string& text, float width, TextAnchor a = TextAnchor::UpperLeft, float height = 0,
                            bool truncate = false) {
        RichSpan base;
        base.size = 20;
        TextLayoutSettings s;
        s.size = {width, height};
        s.alignment = a;
        s.truncate = truncate;
        s.baseSize = 20;
        return LayoutText(ParseRichText(text, base), s);
    }
    // Starts a new string whenever a run's y changes. Blank lines have no runs and do not show up,
    // and text of mixed sizes would be split, since its runs differ in y within one line.
    static std::vector<std::string> Lines(const TextLayoutResult& r) {
        std::vector<std::string> out;
        float y = -1;
        for (const auto& run : r.runs) {
            if (run.y != y) out.emplace_back();
            y = run.y;
            out.back() += run.text;
        }
        return out;
    }

    GridMetrics grid;
    // Initialised when the fixture is constructed, before SetUp replaces the metrics, so it holds
    // the ones to restore.
    FontMetrics* saved = &FontMetrics::Get();
};

// Widths to check by hand: "Gold " is 45, two CJK characters make 85 and a third would make 105,
// over 90. In 45, four letters take 40 and a fifth would need 50.
TEST_F(TextLayoutTest, LinesBreakAtSpacesAtAnyCjkCharacterAndInsideOverlongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaa bbb ccc", 75, {"aaa bbb", "ccc"}},        // "aaa bbb" is 65 wide
        {"aaa bbb ccc", 64, {"aaa", "bbb", "ccc"}},
        {"恭喜发财大吉大利", 70, {"恭喜发", "财大吉", "大利"}},
        {"Gold 金币到账", 90, {"Gold 金币", "到账"}},
        {"abcdefghij", 45, {"abcd", "efgh", "ij"}},
        {"a\n\nb", 500, {"a", "b"}},
        {"no wrap at width 0", 0, {"no wrap at width 0"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(Layout(c.text, c.width)), c.lines) << c.text << " in " << c.width;
    // The blank middle line is visible only in the count.
    EXPECT_EQ(Layout("a\n\nb", 500).lineCount, 3);
}

TEST_F(TextLayoutTest, AlignmentSizesAndTheCaret) {
    // One 70-wide line in a 200 x 100 rect, centred: x = 65, y = (100 - 30) / 2.
    TextLayoutResult r = Layout("abc <b>def</b>", 200, TextAnchor::MiddleCenter, 100);
    ASSERT_EQ(r.runs.size(), 2u);
    // 30 + 5 + 30 = 65, so the line starts at 67.5 and the bold run 35 further right, after "abc"
    // and the space.
    EXPECT_FLOAT_EQ(r.width, 65);
    EXPECT_FLOAT_EQ(r.runs[0].x, (200 - 65) / 2.0f);
    EXPECT_FLOAT_EQ(r.runs[0].y, 35);
    EXPECT_TRUE(r.runs[1].bold);
    EXPECT_FLOAT_EQ(r.runs[1].x, r.runs[0].x + 35);
    EXPECT_FLOAT_EQ(r.caret.x, r.runs[0].x + 65);

    // Lower right: the last line ends at the right edge and the bottom.
    r = Layout("aa\nbbbb", 100, TextAnchor::LowerRight, 100);
    // Two lines of 30 start at 100 - 60 = 40, the second at 70; "bbbb" is 40 wide and so starts at
    // 60.
    EXPECT_FLOAT_EQ(r.height, 60);
    EXPECT_FLOAT_EQ(r.runs.back().x, 60);
    EXPECT_FLOAT_EQ(r.runs.back().y, 70);

    // A bigger run sits on the same baseline as the rest of its line.
    r = Layout("a<size=40>B</size>", 300);
    ASSERT_EQ(r.runs.size(), 2u);
    // Adding each run's ascent to its top gives the baseline: 20 + 20 and 0 + 40.
    EXPECT_FLOAT_EQ(r.runs[0].y + 20, r.runs[1].y + 40);
    EXPECT_FLOAT_EQ(r.height, 50);

    // Empty text takes no room but has a caret.
    r = Layout("", 200, TextAnchor::MiddleCenter, 100);
    EXPECT_EQ(r.lineCount, 0);
    EXPECT_FLOAT_EQ(r.height, 0);
    EXPECT_FLOAT_EQ(r.caret.x, 100);
}

TEST_F(TextLayoutTest, TruncationDropsLinesBelowTheRectButKeepsTheFirst) {
    // Two lines take 60 of the 65; in a rect of 10 even the first is too high, yet it stays.
    EXPECT_EQ(Lines(Layout("a\nb\nc", 100, TextAnchor::UpperLeft, 65, true)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Lines(Layout("a\nb", 100, TextAnchor::UpperLeft, 10, true)), (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace engine::ui

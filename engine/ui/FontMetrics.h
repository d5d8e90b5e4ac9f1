// Text measurement for layout. The render backend installs the real font's
// metrics at start-up; until then (or without a font) an estimate is used,
// so layout code always gets an answer.
#pragma once
#include <string_view>

namespace engine::ui {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Advance width of `utf8` (no line breaks) at `size` canvas units.
    virtual float Width(std::string_view utf8, int size, bool bold, bool italic) = 0;
    // Distance between baselines of consecutive lines.
    virtual float LineHeight(int size) = 0;
    // Baseline distance from the top of a line.
    virtual float Ascent(int size) = 0;

    static FontMetrics& Get();
    // The built-in estimate (rough sans-serif proportions).
    static FontMetrics& Estimate();
    // The backend's metrics (not owned; null restores the estimate).
    static void Set(FontMetrics* metrics);
};

// Number of characters (code points) of UTF-8 text.
int Utf8Length(std::string_view s);
// Byte length of the code point that starts with `lead`.
int Utf8SequenceLength(unsigned char lead);
// Decodes the code point at s[i] and advances i.
char32_t Utf8Next(std::string_view s, size_t& i);

}  // namespace engine::ui

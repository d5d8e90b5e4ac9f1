/*
 * Steps through UTF-8 text one code point at a time and holds the metrics object that layout
 * measures with. The built-in estimate decodes with the same stepping function, and the current
 * pointer starts at it, so Get has an answer before Set is called.
 */
#include "engine/ui/FontMetrics.h"

namespace engine::ui {

int Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // stray continuation byte: step over it alone
}

// Needs i below s.size(). A sequence cut off by the end of the text is read as a single byte, so i
// cannot pass the end. For E2 82 AC the bits 0x2, 0x02 and 0x2C join to 0x20AC.
char32_t Utf8Next(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = Utf8SequenceLength(c);
    if (i + size_t(n) > s.size()) n = 1;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    i += size_t(n);
    return cp;
}

int Utf8Length(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size();) {
        Utf8Next(s, i);
        ++n;
    }
    return n;
}

namespace {
// Rough proportions of a sans-serif face; wide (CJK) characters are square.
class EstimatedMetrics : public FontMetrics {
public:
    float Width(std::string_view s, int size, bool bold, bool) override {
        float w = 0;
        for (size_t i = 0; i < s.size();) {
            char32_t c = Utf8Next(s, i);
            // "a b" at size 10 measures (0.56 + 0.28 + 0.56) * 10 = 14.
            w += c == ' ' ? 0.28f : c < 0x2E80 ? 0.56f : 1.0f;
        }
        return w * float(size) * (bold ? 1.05f : 1.0f);
    }
    float LineHeight(int size) override { return 1.2f * float(size); }
    float Ascent(int size) override { return 0.95f * float(size); }
};
EstimatedMetrics estimate;
FontMetrics* current = &estimate;
}  // namespace

FontMetrics& FontMetrics::Get() { return *current; }
FontMetrics& FontMetrics::Estimate() { return estimate; }
void FontMetrics::Set(FontMetrics* metrics) { current = metrics ? metrics : &estimate; }

}  // namespace engine::ui

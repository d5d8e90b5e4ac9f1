/*
 * Turns styled spans into positioned runs in stages: spans are cut into words, words fill lines
 * greedily, lines get an ascent and a height, and what remains after truncation is aligned and
 * turned into runs. Until that last stage text is referred to by span index and byte offsets, so
 * the spans must stay unchanged during the call. Widths with and without trailing spaces are
 * tracked separately throughout: the first decides where the next word or the caret goes, the
 * second decides fit and alignment.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/FontMetrics.h"

namespace engine::ui {

namespace {

// A slice of one span. A word whose style changes midway, such as "a<b>b</b>", holds two pieces
// with no break allowed between them.
struct Piece {
    int span;
    size_t begin, end;  // bytes in the span's text
    float width;
};

// The unit of wrapping. width - trailing is the part that has to fit the line; an explicit line
// break on an empty line is a word without pieces that has breakAfter set.
struct Word {
    std::vector<Piece> pieces;
    float width = 0;     // with trailing spaces
    float trailing = 0;  // width of the trailing spaces
    bool breakAfter = false;
};

// Characters that wrap one by one (CJK scripts, full-width forms).
bool WrapsAlone(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

class Builder {
public:
    Builder(const std::vector<RichSpan>& spans) : spans_(spans), fm_(FontMetrics::Get()) {}

    float Measure(int span, size_t b, size_t e) {
        const RichSpan& s = spans_[size_t(span)];
        return fm_.Width(std::string_view(s.text).substr(b, e - b), s.size, s.bold, s.italic);
    }

    // Works as a small state machine over all spans: cur stays open across span borders, and
    // inTrailing says that the next ordinary character must start a new word. Leading spaces
    // therefore form a word of their own whose body is 0 wide.
    std::vector<Word> Words() {
        std::vector<Word> words;
        Word cur;
        bool inTrailing = false;
        auto addPiece = [&](int span, size_t b, size_t e, bool space) {
            float w = Measure(span, b, e);
            // A slice that continues the previous one in the same span extends it, so "aaa " ends
            // up as one piece although the letters and the space are measured apart.
            if (!cur.pieces.empty() && cur.pieces.back().span == span && cur.pieces.back().end == b) {
                cur.pieces.back().end = e;
                cur.pieces.back().width += w;
            } else {
                cur.pieces.push_back({span, b, e, w});
            }
            cur.width += w;
            if (space) cur.trailing += w;
        };
        auto close = [&] {
            // The breakAfter test keeps blank lines: "a\n\nb" yields "a", an empty word and "b". A
            // break at the very end adds no word here, but the one before it still opens a last
            // empty line.
            if (!cur.pieces.empty() || cur.breakAfter) words.push_back(std::move(cur));
            cur = Word{};
            inTrailing = false;
        };
        for (int si = 0; si < int(spans_.size()); ++si) {
            std::string_view t = spans_[size_t(si)].text;
            size_t i = 0;
            // Runs of the same class are measured as one piece.
            while (i < t.size()) {
                size_t start = i;
                char32_t c = Utf8Next(t, i);
                if (c == '\n') {
                    cur.breakAfter = true;
                    close();
                    continue;
                }
                if (c == ' ' || c == '\t') {
                    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
                    addPiece(si, start, i, true);
                    inTrailing = true;
                    continue;
                }
                if (WrapsAlone(c)) {
                    // Closing first allows a break between Latin text and the character that
                    // follows it. Spaces after the character still join its word as trailing ones.
                    close();
                    addPiece(si, start, i, false);
                    inTrailing = true;  // whatever follows starts a new word
                    continue;
                }
                if (inTrailing) close();
                size_t j = i;
                // Decodes ahead with k and moves j only once the character is known to belong to
                // the word, so the delimiter is left for the outer loop.
                while (j < t.size()) {
                    size_t k = j;
                    char32_t d = Utf8Next(t, k);
                    if (d == '\n' || d == ' ' || d == '\t' || WrapsAlone(d)) break;
                    j = k;
                }
                addPiece(si, start, j, false);
                i = j;
            }
        }
        close();
        return words;
    }

    // An over-long word broken into one word per character.
    std::vector<Word> Characters(const Word& w) {
        // Spaces after the first character join the word before them as trailing width, as in
        // Words, so they never start a line of their own here.
        std::vector<Word> out;
        for (const Piece& p : w.pieces) {
            std::string_view t = spans_[size_t(p.span)].text;
            for (size_t i = p.begin; i < p.end;) {
                size_t b = i;
                char32_t c = Utf8Next(t, i);
                float cw = Measure(p.span, b, i);
                bool space = c == ' ' || c == '\t';
                if (space && !out.empty()) {
                    out.back().pieces.push_back({p.span, b, i, cw});
                    out.back().width += cw;
                    out.back().trailing += cw;
                    continue;
                }
                Word one;
                one.pieces.push_back({p.span, b, i, cw});
                one.width = cw;
                one.trailing = space ? cw : 0;
                out.push_back(std::move(one));
            }
        }
        if (!out.empty()) out.back().breakAfter = w.breakAfter;
        return out;
    }

private:
    const std::vector<RichSpan>& spans_;
    FontMetrics& fm_;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0;     // without trailing spaces
    float fullWidth = 0; // with them
    float ascent = 0, height = 0;
};

}  // namespace

TextLayoutResult LayoutText(const std::vector<RichSpan>& spans, const TextLayoutSettings& s) {
    FontMetrics& fm = FontMetrics::Get();
    Builder builder(spans);
    std::vector<Word> words = builder.Words();
    if (words.empty()) {
        // Nothing to show takes no room; the caret still has a place.
        TextLayoutResult r;
        // The height falls back to a factor of 1 when lineSpacing is zero or negative, as it does
        // for real lines. lineCount, width and height stay 0.
        r.caretHeight = fm.LineHeight(s.baseSize) * (s.lineSpacing > 0 ? s.lineSpacing : 1);
        r.caret = {s.size.x * AnchorX(s.alignment), (s.size.y - r.caretHeight) * AnchorY(s.alignment)};
        return r;
    }
    float maxWidth = s.size.x;
    // A rect without width turns wrapping off; otherwise nearly everything would be broken into
    // single characters.
    bool wrap = s.wrap && maxWidth > 0;

    std::vector<Line> lines(1);
    auto newLine = [&] { lines.emplace_back(); };
    auto place = [&](const Word& w) {
        Line& l = lines.back();
        for (const Piece& p : w.pieces) l.pieces.push_back(p);
        // width must be set before fullWidth grows, since the word starts where the previous
        // spaces ended. With letters 10 and spaces 5 wide, "aaa " gives 30 and 35, then "bbb "
        // gives 35 + 30 = 65 and 70.
        l.width = l.fullWidth + w.width - w.trailing;
        l.fullWidth += w.width;
    };
    for (size_t wi = 0; wi < words.size(); ++wi) {
        const Word& w = words[wi];
        float body = w.width - w.trailing;
        // An over-long word starts on the current line and fills what is left of it. The check for
        // an empty line below lets a character wider than the rect stand alone instead of
        // producing blank lines.
        if (wrap && body > maxWidth) {
            for (const Word& c : builder.Characters(w)) {
                if (!lines.back().pieces.empty() && lines.back().fullWidth + c.width - c.trailing > maxWidth) newLine();
                place(c);
            }
            // place ignores breakAfter, so the break is taken once from the whole word.
            if (w.breakAfter) newLine();
            continue;
        }
        // Only the body has to fit; trailing spaces may hang over the right edge.
        if (wrap && !lines.back().pieces.empty() && lines.back().fullWidth + body > maxWidth) newLine();
        place(w);
        if (w.breakAfter) newLine();
    }

    float spacing = s.lineSpacing > 0 ? s.lineSpacing : 1;
    // The largest ascent and line height in a line win, so mixed sizes share a baseline. Spacing
    // scales the height but not the ascent, which puts the extra room below the glyphs.
    for (Line& l : lines) {
        float asc = 0, h = 0;
        for (const Piece& p : l.pieces) {
            int size = spans[size_t(p.span)].size;
            asc = std::max(asc, fm.Ascent(size));
            h = std::max(h, fm.LineHeight(size));
        }
        if (l.pieces.empty()) {
            asc = fm.Ascent(s.baseSize);
            h = fm.LineHeight(s.baseSize);
        }
        l.ascent = asc;
        l.height = h * spacing;
    }
    if (s.truncate && s.size.y > 0) {
        float total = 0;
        size_t keep = 0;
        for (; keep < lines.size(); ++keep) {
            if (keep > 0 && total + lines[keep].height > s.size.y + 0.01f) break;
            total += lines[keep].height;
        }
        lines.resize(std::max<size_t>(keep, 1));
    }

    TextLayoutResult r;
    r.lineCount = int(lines.size());
    for (const Line& l : lines) {
        r.width = std::max(r.width, l.width);
        r.height += l.height;
    }
    // Negative when the text is taller than the rect and not aligned to the top: 120 in 100 at the
    // middle starts at -10.
    float top = (s.size.y - r.height) * AnchorY(s.alignment);
    float ax = AnchorX(s.alignment);
    for (const Line& l : lines) {
        // Uses the width without trailing spaces, so unseen spaces do not shift centred or
        // right-aligned lines.
        float x = (s.size.x - l.width) * ax;
        for (const Piece& p : l.pieces) {
            const RichSpan& sp = spans[size_t(p.span)];
            // Lowers smaller text onto the common baseline: ascent 20 in a line of ascent 40
            // starts 20 below the line's top.
            float runTop = top + l.ascent - fm.Ascent(sp.size);
            // Style and exact position are compared, not the span index, so touching spans of
            // equal style merge too. A failed match merely leaves two runs.
            if (!r.runs.empty()) {
                TextRun& last = r.runs.back();
                // Pieces of one span that follow each other draw as one run.
                if (last.y == runTop && last.size == sp.size &&
                    last.bold == sp.bold && last.italic == sp.italic && last.color == sp.color &&
                    last.colorTagged == sp.colorTagged &&
                    last.x + last.width == x) {
                    last.text.append(sp.text, p.begin, p.end - p.begin);
                    last.width += p.width;
                    x += p.width;
                    continue;
                }
            }
            TextRun run;
            run.text = sp.text.substr(p.begin, p.end - p.begin);
            run.x = x;
            run.y = runTop;
            run.width = p.width;
            run.size = sp.size;
            run.bold = sp.bold;
            run.italic = sp.italic;
            run.color = sp.color;
            run.colorTagged = sp.colorTagged;
            r.runs.push_back(std::move(run));
            x += p.width;
        }
        // Overwritten for each line, so the last kept line decides. fullWidth makes the caret
        // advance over trailing spaces as well.
        r.caret = {(s.size.x - l.width) * ax + l.fullWidth, top};
        r.caretHeight = l.height;
        top += l.height;
    }
    // Trailing spaces at the end of a wrapped line are not drawn.
    for (auto& run : r.runs)
        while (!run.text.empty() && run.text.back() == ' ') run.text.pop_back();
    // Runs made only of spaces are empty by now and go. Positions and widths were fixed before the
    // spaces were cut, so the neighbours do not move.
    std::erase_if(r.runs, [](const TextRun& run) { return run.text.empty(); });
    return r;
}

}  // namespace engine::ui

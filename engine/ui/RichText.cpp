/*
 * Turns tagged text into a flat list of styled spans in three passes. ReadTag recognises single
 * tags, MatchedTags keeps those that pair up in proper nesting, and ParseRichText walks the kept
 * tags with a stack of styles and cuts the text between them. A tag that is malformed or unpaired
 * is never cut out, so it stays in the text as typed. The passes share no state beyond the tag
 * list, whose byte offsets refer to the original text.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdlib>

#include "engine/MathJson.h"

namespace engine::ui {

namespace {

enum class TagKind { Color, Size, Bold, Italic };

struct Tag {
    size_t begin = 0, end = 0;  // byte range of the tag text
    TagKind kind{};
    bool closing = false;
    Color color;
    int size = 0;
    int partner = -1;  // index of the matching tag, -1 when unmatched
};

// The comparison is exact and case-sensitive, and c is left alone when no name matches.
bool NamedColor(std::string_view n, Color& c) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {
        {"red", {1, 0, 0, 1}},          {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},         {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},  {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"lime", {0, 1, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}}, {"brown", {0.647f, 0.165f, 0.165f, 1}},
    };
    for (auto& e : names)
        if (n == e.name) {
            c = e.color;
            return true;
        }
    return false;
}

// Reads a tag starting at text[pos] == '<'. False when it is not a tag.
bool ReadTag(std::string_view text, size_t pos, Tag& tag) {
    // The nearest '>' ends the tag whatever lies between, so in "1 < 2 > 0" the body is " 2 ",
    // which fits no form below and is refused.
    size_t close = text.find('>', pos + 1);
    if (close == std::string_view::npos) return false;
    std::string_view body = text.substr(pos + 1, close - pos - 1);
    tag = Tag{};
    tag.begin = pos;
    tag.end = close + 1;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        if (body == "color") tag.kind = TagKind::Color;
        else if (body == "size") tag.kind = TagKind::Size;
        else if (body == "b") tag.kind = TagKind::Bold;
        else if (body == "i") tag.kind = TagKind::Italic;
        else return false;
        return true;
    }
    if (body == "b") {
        tag.kind = TagKind::Bold;
        return true;
    }
    if (body == "i") {
        tag.kind = TagKind::Italic;
        return true;
    }
    // Matches key=value with no spaces around the sign and takes off one pair of equal quotes. An
    // empty value fails, quoted or not, so the callers may read v[0].
    auto value = [&](std::string_view key, std::string_view& out) {
        if (body.size() <= key.size() + 1 || body.substr(0, key.size()) != key || body[key.size()] != '=') return false;
        out = body.substr(key.size() + 1);
        if (out.size() >= 2 && (out.front() == '"' || out.front() == '\'') && out.back() == out.front())
            out = out.substr(1, out.size() - 2);
        return !out.empty();
    };
    std::string_view v;
    if (value("color", v)) {
        tag.kind = TagKind::Color;
        if (v[0] == '#') {
            // The length is checked first so that just the six and eight digit forms count,
            // whatever else ParseHtmlColor may accept.
            if ((v.size() != 7 && v.size() != 9) || !ParseHtmlColor(std::string(v), tag.color)) return false;
            return true;
        }
        return NamedColor(v, tag.color);
    }
    if (value("size", v)) {
        tag.kind = TagKind::Size;
        int n = 0;
        for (char ch : v) {
            if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
            n = n * 10 + (ch - '0');
            // Checked after each digit, so n is at most 100000 before the next multiplication and
            // can't overflow an int however long the number is.
            if (n > 100000) return false;
        }
        tag.size = n;
        return true;
    }
    return false;
}

std::vector<Tag> MatchedTags(std::string_view text) {
    std::vector<Tag> tags;
    // The search goes on one byte after the '<', not after the '>', so a real tag is still found
    // behind a stray '<', as in "<<b>".
    for (size_t pos = text.find('<'); pos != std::string_view::npos; pos = text.find('<', pos + 1)) {
        Tag t;
        if (ReadTag(text, pos, t)) tags.push_back(t);
    }
    // Pair each closing tag with the innermost open tag; it must be of the
    // same kind, otherwise that closing tag does not count.
    std::vector<int> open;
    for (int i = 0; i < int(tags.size()); ++i) {
        if (!tags[i].closing) {
            open.push_back(i);
            continue;
        }
        // A mismatched end tag leaves the stack as it is. With b and i open, an end tag for b
        // meets i on top and is dropped, and b stays unpaired unless i is closed first and another
        // end tag for b follows.
        if (!open.empty() && tags[open.back()].kind == tags[i].kind) {
            tags[i].partner = open.back();
            tags[open.back()].partner = i;
            open.pop_back();
        }
    }
    // Text order is kept, which the cutting in ParseRichText relies on. The partner indices still
    // refer to the unfiltered list, so they can't be used on this one.
    std::vector<Tag> matched;
    for (auto& t : tags)
        if (t.partner >= 0) matched.push_back(t);
    return matched;
}

}  // namespace

// Each opening tag pushes a full style and each closing tag pops one, so the top of the stack is
// the style of the text being cut.
std::vector<RichSpan> ParseRichText(std::string_view text, const RichSpan& base, bool richText) {
    std::vector<RichSpan> out;
    // Joins a piece to the previous span when the styles are equal, so a pair of tags that changes
    // nothing doesn't split the text.
    auto emit = [&](std::string_view piece, const RichSpan& style) {
        if (piece.empty()) return;
        if (!out.empty() && out.back().color == style.color && out.back().colorTagged == style.colorTagged &&
            out.back().size == style.size && out.back().bold == style.bold && out.back().italic == style.italic) {
            out.back().text += piece;
            return;
        }
        RichSpan s = style;
        s.text = std::string(piece);
        out.push_back(std::move(s));
    };
    RichSpan style = base;
    style.text.clear();
    if (!richText) {
        emit(text, style);
        return out;
    }
    std::vector<Tag> tags = MatchedTags(text);
    std::vector<RichSpan> stack{style};
    size_t pos = 0;
    for (const Tag& t : tags) {
        emit(text.substr(pos, t.begin - pos), stack.back());
        pos = t.end;
        if (t.closing) {
            if (stack.size() > 1) stack.pop_back();
            continue;
        }
        // Starting from a copy of the enclosing style lets nested tags add up: size 50 inside a
        // colour keeps the colour.
        RichSpan next = stack.back();
        switch (t.kind) {
            case TagKind::Color:
                next.color = t.color;
                next.colorTagged = true;
                break;
            case TagKind::Size: next.size = t.size; break;
            case TagKind::Bold: next.bold = true; break;
            case TagKind::Italic: next.italic = true; break;
        }
        stack.push_back(next);
    }
    // The rest after the last counted tag, or the whole text when no tag counts.
    emit(text.substr(pos), stack.back());
    return out;
}

// The default style passed in doesn't matter, as the spans' text is all that is used.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (auto& s : ParseRichText(text, RichSpan{}, true)) out += s.text;
    return out;
}

}  // namespace engine::ui

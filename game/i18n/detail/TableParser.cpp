#include "game/i18n/detail/TableParser.h"

namespace i18n {

namespace {

// End (exclusive) of the content of a quoted field whose opening quote is
// at `open`, or npos when the quoted form does not match there. The content
// is a run of single non-quote characters and doubled quotes; the match
// takes the longest run that is followed by a quote.
size_t QuotedContentEnd(std::string_view s, size_t open) {
    size_t best = std::string_view::npos;
    size_t b = open + 1;
    while (b < s.size()) {
        if (s[b] != '"') {
            ++b;
            continue;
        }
        if (b > open + 1) best = b;  // a closing quote could stand here
        if (b + 1 < s.size() && s[b + 1] == '"') {
            b += 2;  // a doubled quote is content
            continue;
        }
        break;  // a lone quote ends the run
    }
    return best;
}

bool IsBreak(char c) { return c == ',' || c == '\r' || c == '\n'; }

}  // namespace

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    size_t p = 0;
    const size_t n = line.size();
    while (p < n) {
        char c = line[p];
        if (IsBreak(c)) {
            // Empty field. A comma is consumed by ",?"; a CR/LF is an empty
            // match, after which the next search starts one character on.
            fields.emplace_back();
            ++p;
            continue;
        }
        if (c == '"') {
            size_t end = QuotedContentEnd(line, p);
            if (end != std::string_view::npos) {
                fields.emplace_back(line.substr(p + 1, end - p - 1));
                p = end + 1;
                if (p < n && line[p] == ',') ++p;
                continue;
            }
        }
        size_t q = p;
        while (q < n && !IsBreak(line[q])) ++q;
        fields.emplace_back(line.substr(p, q - p));
        p = q;
        if (p < n && line[p] == ',') ++p;
    }
    return fields;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace i18n

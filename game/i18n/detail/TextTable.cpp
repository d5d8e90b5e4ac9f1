/*
 * Fills the key-to-text maps from a table's lines and answers look-ups from them. ReadTable
 * fetches the raw text, LoadRows takes lines already split and writes one map per requested
 * column, and the LookUp overloads read those maps. Only the plain look-up changes a map, when it
 * stores converted line breaks back. ToUpperText works apart from the maps, decoding UTF-8,
 * mapping each character and encoding it again.
 */
#include "game/i18n/detail/TextTable.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/i18n/detail/TableParser.h"

namespace i18n {

bool LoadRows(const std::vector<std::string_view>& lines, const std::string& tableName,
              const std::vector<Column>& columns) {
    // The smallest row length that holds every requested column. For fields 2 and 5 it is 6, and a
    // row with 4 fields is reported as lacking column 5.
    size_t needed = 0;
    for (const Column& c : columns) needed = std::max(needed, c.field + 1);
    for (std::string_view line : lines) {
        std::vector<std::string> fields = SplitFields(line);
        const std::string& key = fields.empty() ? std::string() : fields[0];
        if (fields.size() < needed) {
            engine::Log::Error("Localization table " + tableName + ": row \"" + key + "\" has " +
                               std::to_string(fields.size()) + " fields, column " + std::to_string(needed - 1) +
                               " is missing; loading stopped");
            return false;
        }
        // Checking the first map is enough within one load, because each accepted row adds its key
        // to all columns. Both checks come before the first emplace, so a rejected row leaves no
        // map partly filled.
        if (!columns.empty() && columns.front().into->count(key)) {
            engine::Log::Error("Localization table " + tableName + ": key \"" + key +
                               "\" occurs twice; loading stopped");
            return false;
        }
        for (const Column& c : columns) c.into->emplace(key, fields[c.field]);
    }
    return true;
}

std::optional<std::string> ReadTable(const std::string& tableName) {
    std::optional<std::string> text = engine::Resources::LoadText(tableName);
    if (!text) engine::Log::Error("Localization table " + tableName + " is missing; its texts read \"" +
                                  kStringNotFound + "\"");
    return text;
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position, so the loop would not end.
    if (from.empty()) return s;
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not expanded again: "a" to "aa" turns "aba" into "aabaa".
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

std::string LookUp(TextMap& map, const std::string& key) {
    auto it = map.find(key);
    if (it == map.end()) return kStringNotFound;
    // Replaces the two characters backslash and n. Storing the result means later calls skip the
    // conversion, and the formatting look-ups also see real line breaks from then on.
    if (it->second.find("\\n") != std::string::npos) it->second = ReplaceAll(std::move(it->second), "\\n", "\n");
    // Works on a copy, so the stored text keeps its "*".
    return ReplaceAll(it->second, "*", "email");
}

std::string LookUp(const TextMap& map, const std::string& key, const std::string& xxx) {
    auto it = map.find(key);
    return it == map.end() ? kStringNotFound : ReplaceAll(it->second, "XXX", xxx);
}

// The order is visible in the result: a "YYY" that arrives inside `xxx` is replaced by the second
// pass.
std::string LookUp(const TextMap& map, const std::string& key, const std::string& xxx, const std::string& yyy) {
    auto it = map.find(key);
    return it == map.end() ? kStringNotFound : ReplaceAll(ReplaceAll(it->second, "XXX", xxx), "YYY", yyy);
}

namespace {

char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    // Latin-1 small letters lie 0x20 above their capitals: 0xE9 becomes 0xC9. 0xF7 is the division
    // sign, which sits among the letters but has no case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return U'I';
        if (c == 0x17F) return U'S';
        if (c == 0x138 || c == 0x149 || c == 0x178) return c;
        // Capitals and small letters alternate here, but the parity flips twice. 0x101 is odd and
        // becomes 0x100, while 0x13A is even and becomes 0x139. The exceptions must be handled
        // before this rule.
        bool lowerIsOdd = (c < 0x138) || (c > 0x149 && c < 0x178);
        if (lowerIsOdd ? (c & 1) : !(c & 1)) return c - 1;
        return c;
    }
    if (c == 0x1A1 || c == 0x1B0) return c - 1;  // Vietnamese o and u with horn
    if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) return (c & 1) ? c - 1 : c;
    // Final sigma shares its capital with the ordinary sigma; the 0x20 offset below would give
    // 0x3A2, which is not a letter.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3C9) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    // This Cyrillic row is 0x50 above its capitals, unlike the basic letters: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string ToUpperText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char lead = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot
        // start a character, such as a stray continuation byte.
        size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= s.size();
        // `ok` already covers the length check, so no byte beyond the end is read. Continuation
        // bytes must have the form 10xxxxxx.
        for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!ok || len > 3) {
            // Malformed bytes and characters beyond the basic plane have no case here.
            out += s[i];
            ++i;
            continue;
        }
        // Strips the length marker from the lead byte; each continuation byte then adds six bits.
        // C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t c = len == 1 ? lead : len == 2 ? (lead & 0x1F) : (lead & 0x0F);
        for (size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        Append(out, UpperOf(c));
        i += len;
    }
    return out;
}

}  // namespace i18n

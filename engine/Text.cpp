/*
 * Turns floating-point values into text and expands numbered placeholders. Format in the header
 * converts its arguments to strings first, so FormatArgs only splices finished strings into the
 * pattern in one pass.
 */
#include "engine/Text.h"

#include <charconv>
#include <cmath>

namespace engine {

std::string FloatToString(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
    return s;
}

std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') { out += '{'; ++i; continue; }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') { out += '}'; ++i; continue; }
        if (c == '{') {
            size_t end = pattern.find('}', i);
            if (end != std::string_view::npos) {
                std::string_view inner = pattern.substr(i + 1, end - i - 1);
                size_t idx = 0;
                auto r = std::from_chars(inner.data(), inner.data() + inner.size(), idx);
                // The whole text between the braces must be an index within args; otherwise the
                // brace is copied as it stands. With two args, "{1}" is replaced, while "{2}" and
                // "{x}" stay literal.
                if (r.ec == std::errc() && r.ptr == inner.data() + inner.size() && idx < args.size()) {
                    out += args[idx];
                    i = end;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

}  // namespace engine

/*
 * Looks up and formats what the reward windows show, and checks what players type into them. Money
 * and Whole share one rounding helper, while Shortest prints the number unrounded. The UTF-8
 * helpers step from lead byte to lead byte, and CleanInput uses them to limit a field by
 * characters, not bytes.
 */
#include "game/rewards/RewardText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Log.h"
#include "engine/Text.h"
#include "game/frame/TipsManager.h"
#include "game/i18n/LanguageLocalizationManager.h"

namespace rewards {

namespace {

// `decimals` is 0 or 2, the two cases the scale covers. With 2, 0.125 becomes 12.5, rounds to 13
// and prints "0.13", where ties-to-even would print "0.12".
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) value = 0;
    // Rounded here (half away from zero), not by the printer's ties-to-even.
    const double scale = decimals == 0 ? 1 : 100;
    value = std::round(value * scale) / scale;
    if (value == 0) value = 0;  // no "-0.00"
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// A stray continuation byte (0x80 to 0xBF) counts as one character, so the loops below move on
// even in malformed text.
size_t SequenceLength(unsigned char lead) { return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

}  // namespace

std::string Text(const std::string& key) {
    vesk::LanguageLocalizationManager* texts = vesk::LanguageLocalizationManager::GetInstance();
    return texts ? texts->GetString(key) : key;
}

std::string Text(const std::string& key, const std::vector<std::string>& args) {
    return engine::FormatArgs(Text(key), args);
}

void ShowTip(const std::string& text) {
    engine::Log::Info("tip: " + text);
    if (TipsManager* tips = TipsManager::Instance()) tips->ShowTips(text);
}

std::string Money(double value, bool parities) { return Fixed(value, parities ? 0 : 2); }

std::string Whole(double value) { return Fixed(value, 0); }

std::string Shortest(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0) value = 0;  // no "-0"
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

size_t CharCount(const std::string& text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i += SequenceLength(static_cast<unsigned char>(text[i]))) ++n;
    return n;
}

std::string CutChars(const std::string& text, size_t max) {
    size_t i = 0, n = 0;
    while (i < text.size() && n < max) {
        i += SequenceLength(static_cast<unsigned char>(text[i]));
        ++n;
    }
    // A sequence cut off at the end can carry i past the text, for example to 3 when only its lead
    // byte is there, hence the min.
    return text.substr(0, std::min(i, text.size()));
}

Input CleanInput(const std::string& typed, std::string& out, size_t maxChars) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    size_t b = 0, e = typed.size();
    while (b < e && space(typed[b])) ++b;
    while (e > b && space(typed[e - 1])) --e;
    out = typed.substr(b, e - b);
    if (out.empty()) return Input::Empty;
    if (CharCount(out) > maxChars) return Input::Refused;
    for (size_t i = 0; i < out.size(); ++i) {
        // Unsigned, because with a signed char the bytes of "é" would be negative and count as
        // control characters.
        const auto c = static_cast<unsigned char>(out[i]);
        if (c < 0x20 || c == 0x7F) return Input::Refused;
        // U+0080..U+009F, the second set of control characters.
        if (c == 0xC2 && i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) < 0xA0) return Input::Refused;
    }
    return Input::Ok;
}

}  // namespace rewards

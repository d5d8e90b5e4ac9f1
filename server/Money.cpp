/*
 * Converts money between decimal text and scaled integers without floating point. Parse is
 * ParseScaled with two places plus the kMaxMinor cap, Scale applies an exchange rate and ToText
 * prints hundredths. No state is shared, and refused text gives an empty optional.
 */
#include "server/Money.h"

namespace morvelith::server {

std::optional<int64_t> Money::ParseScaled(std::string_view text, int decimals) {
    if (text.empty() || text.size() > 24) return std::nullopt;
    int64_t whole = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] != '.'; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        // Tested before multiplying: whole is at most 10^15 here, so the next digit cannot
        // overflow it.
        if (whole > 1'000'000'000'000'000) return std::nullopt;
        whole = whole * 10 + (c - '0');
    }
    if (i == 0) return std::nullopt;
    int64_t frac = 0;
    int places = 0;
    if (i < text.size()) {
        ++i;  // the point
        if (i == text.size()) return std::nullopt;
        for (; i < text.size(); ++i) {
            char c = text[i];
            if (c < '0' || c > '9' || places == decimals) return std::nullopt;
            frac = frac * 10 + (c - '0');
            ++places;
        }
    }
    // Pads missing places: "12.3" with two decimals turns frac 3 into 30, giving 1230.
    for (; places < decimals; ++places) frac *= 10;
    int64_t scale = 1;
    for (int d = 0; d < decimals; ++d) scale *= 10;
    // Divides instead of multiplying, so the test itself cannot overflow.
    if (whole > (INT64_MAX - frac) / scale) return std::nullopt;
    return whole * scale + frac;
}

std::optional<int64_t> Money::Parse(std::string_view text) {
    auto v = ParseScaled(text, 2);
    if (!v || *v > kMaxMinor) return std::nullopt;
    return v;
}

int64_t Money::Scale(int64_t baseMinor, int64_t rateMilli, bool wholeUnits) {
    // Adding 500 rounds halves up: 25 * 4500 + 500 = 113000, so 113.
    __int128 local = (static_cast<__int128>(baseMinor) * rateMilli + 500) / 1000;
    if (wholeUnits) {
        __int128 units = (local + 50) / 100;
        if (units == 0 && baseMinor > 0) units = 1;
        local = units * 100;
    }
    if (local > kMaxMinor) local = kMaxMinor;
    return static_cast<int64_t>(local);
}

std::string Money::ToText(int64_t minor) {
    std::string sign = minor < 0 ? "-" : "";
    // Adding 1 before negating keeps INT64_MIN in range.
    uint64_t m = minor < 0 ? static_cast<uint64_t>(-(minor + 1)) + 1 : static_cast<uint64_t>(minor);
    std::string cents = std::to_string(m % 100);
    if (cents.size() < 2) cents.insert(0, "0");
    return sign + std::to_string(m / 100) + "." + cents;
}

}  // namespace morvelith::server

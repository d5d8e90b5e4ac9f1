#pragma once
// Money travels as decimal text in the rules file and as a JSON number with at
// most two decimals in replies; everything in between is integer minor units
// (hundredths), so no sum ever picks up a binary-fraction error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvelith::server {

class Money {
public:
    // Largest balance the server keeps: far beyond any real payout, far below
    // the range where a double stops holding hundredths exactly.
    static constexpr int64_t kMaxMinor = 100'000'000'000'000;  // 10^12 units

    // "12", "12.3", "12.34" -> minor units; no sign, no exponent, at most two
    // decimals. Empty when the text is not such an amount or exceeds kMaxMinor.
    static std::optional<int64_t> Parse(std::string_view text);

    // A non-negative decimal with up to `decimals` places, scaled by 10^decimals
    // ("4.5" with 3 -> 4500). Used for exchange rates.
    static std::optional<int64_t> ParseScaled(std::string_view text, int decimals);

    // Converts an amount given in base-currency minor units into a country's
    // minor units: rateMilli is local units per base unit times 1000; a country
    // without decimals gets whole units (never rounded down to nothing).
    static int64_t Scale(int64_t baseMinor, int64_t rateMilli, bool wholeUnits);

    // The JSON value of an amount: minor / 100 as a double, which prints with
    // at most two decimals because the shortest round-trip text is chosen.
    static double ToJson(int64_t minor) { return static_cast<double>(minor) / 100.0; }

    static std::string ToText(int64_t minor);
};

}  // namespace morvelith::server

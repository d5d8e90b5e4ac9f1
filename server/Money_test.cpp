/*
 * Checks Money with worked amounts: parsing, conversion into a country's currency, and output as
 * JSON and as text. Expected values are integer hundredths, so comparisons are exact.
 */
#include "server/Money.h"

#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

namespace morvelith::server {
namespace {

// An empty optional marks text that must be refused. The last two rows sit on either side of the
// cap: kMaxMinor passes, one hundredth more does not.
TEST(Money, ParsesDecimalTextExactly) {
    struct Case {
        const char* text;
        std::optional<int64_t> minor;
    } cases[] = {
        {"0", 0},     {"12", 1200},       {"12.3", 1230}, {"12.34", 1234}, {"0.01", 1},
        {"", {}},     {"-1", {}},         {"1.", {}},     {".5", {}},      {"1.234", {}},
        {"1e3", {}},  {"1,5", {}},        {" 1", {}},     {"99999999999999999999", {}},
        {"1000000000000.00", Money::kMaxMinor}, {"1000000000000.01", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Money::Parse(c.text), c.minor) << c.text;
}

TEST(Money, ScalesIntoTheCountryCurrency) {
    EXPECT_EQ(Money::Scale(25, 1000, false), 25);          // dollars stay
    EXPECT_EQ(Money::Scale(25, 4500, false), 113);         // 0.25 * 4.5 = 1.125 -> 1.13
    EXPECT_EQ(Money::Scale(12, 15000000, true), 180000);   // 0.12 * 15000 = 1800 whole units
    // The rate step gives (10 + 500) / 1000 = 0, which is then raised to one unit, 100 hundredths.
    EXPECT_EQ(Money::Scale(1, 10, true), 100);             // a whole-unit currency never pays 0
    EXPECT_EQ(Money::Scale(0, 10, true), 0);
}

TEST(Money, JsonNumbersCarryAtMostTwoDecimals) {
    for (int64_t minor : std::initializer_list<int64_t>{0, 1, 10, 33, 1234, 180000, 999999999999, Money::kMaxMinor}) {
        std::string text = nlohmann::json(Money::ToJson(minor)).dump();
        auto dot = text.find('.');
        ASSERT_TRUE(dot == std::string::npos || text.size() - dot - 1 <= 2) << text;
        // llround absorbs the tiny error of multiplying a parsed double by 100.
        EXPECT_EQ(std::llround(std::stod(text) * 100), minor) << text;
    }
    EXPECT_EQ(Money::ToText(1230), "12.30");
    EXPECT_EQ(Money::ToText(5), "0.05");
}

}  // namespace
}  // namespace morvelith::server

#include "game/i18n/detail/TableParser.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>

namespace {

using i18n::SplitFields;
using i18n::SplitLines;
using Fields = std::vector<std::string>;

TEST(TableParser, FieldRules) {
    struct Case {
        std::string line;
        Fields fields;
    };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,c", {"a", "", "c"}},
        {",a", {"", "a"}},
        {"a,", {"a"}},  // nothing matches at the end: no trailing empty field
        {"a,,", {"a", ""}},
        {",,", {"", ""}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"say \"\"hi\"\"\",b", {"say \"\"hi\"\"", "b"}},  // doubled quotes stay doubled
        {"\"\",b", {"\"\"", "b"}},                           // empty quotes are a plain field
        {"\"a\"b", {"a", "b"}},
        {"\"open,b", {"\"open", "b"}},
        {"\"a\"\"", {"a", "\""}},
        {"\"\"\"a\",b", {"\"\"a", "b"}},
        {"a\rb", {"a", "", "b"}},
        {"", {}},
        {"  spaced  ,x", {"  spaced  ", "x"}},
        {"多少钱,${0},\"1,5 €\"", {"多少钱", "${0}", "1,5 €"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitFields(c.line), c.fields) << "line: " << c.line;
}

// The scanner against a backtracking regex engine running the same pattern
// (ECMAScript has no named groups: the three alternatives' values are
// groups 2 and 3, or empty).
TEST(TableParser, AgreesWithTheRegularExpression) {
    const std::regex pattern("((?=[,\\r\\n])|\"((?:[^\"]|\"\")+)\"|([^,\\r\\n]+)),?");
    const char alphabet[] = {'a', 'b', ',', '"', '"', '\r', ' '};
    std::mt19937 rng(7);
    for (int n = 0; n < 4000; ++n) {
        std::string line;
        int len = static_cast<int>(rng() % 13);
        for (int i = 0; i < len; ++i) line += alphabet[rng() % sizeof(alphabet)];
        Fields expected;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), pattern); it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            expected.push_back(m[2].matched ? m[2].str() : m[3].matched ? m[3].str() : std::string());
        }
        ASSERT_EQ(SplitFields(line), expected) << "line: [" << line << "]";
    }
}

TEST(TableParser, LinesDropCarriageReturnsEmptyLinesAndTheByteOrderMark) {
    std::vector<std::string_view> lines = SplitLines("\xEF\xBB\xBFkey,EN\r\n\r\na,1\n\n\rb,2\r");
    EXPECT_EQ(lines, (std::vector<std::string_view>{"key,EN", "a,1", "\rb,2"}));
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_TRUE(SplitLines("\r\n\n").empty());
}

}  // namespace

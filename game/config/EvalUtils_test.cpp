/*
 * Runs Lua conditions through EvalUtils::EvalExpression2 and checks both its boolean answer and
 * the error events it leaves behind. A recording tracker installed before each test collects the
 * events, and the helpers of the fixture read their count and last message. One test walks
 * ordinary conditions over named values, the other walks expressions that try to hang, exhaust
 * memory or touch the system. Both loops take the event count before a row and compare afterwards,
 * so a row is judged by the events it adds.
 */
#include "game/config/EvalUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RecordingTracker.h"

namespace {

using engine::lua::Global;
using VeskGames::Utils::EvalUtils;

class EvalUtilsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tracker = testsupport::RecordingTracker::Install();
    }
    int Errors() const { return tracker->Count("EvalExpression2Error"); }
    std::string LastError() const {
        // Last can give null when no such event was recorded; the empty text then stands in, so
        // the failure message at the count check can call this for rows without an error.
        auto* e = tracker->Last("EvalExpression2Error");
        return e ? e->parameters.at("error") : "";
    }
    std::shared_ptr<testsupport::RecordingTracker> tracker;
};

TEST_F(EvalUtilsTest, ConditionsOverNamedValues) {
    const std::vector<Global> referrer = {{"utmSource", "google-play"}, {"utmContent", ""}, {"utmCampaign", "c1"},
                                          {"anId", "5"}, {"utmMedium", "organic"}};
    struct Row {
        const char* expression;
        bool result;
        // Only a part of the message: it is searched for within the event's text, so anything
        // around it may differ.
        const char* error;  // null: no error event
    };
    // In the long row `and` binds tighter than `or`: the left side fails at once because utmSource
    // is google-play, and utmCampaign == "c1" alone makes the whole condition true.
    const Row rows[] = {
        {"true", true, nullptr},
        {"utmMedium == \"organic\"", true, nullptr},
        {"utmSource == 'google'", false, nullptr},  // strings compare as strings
        {"utmSource ~= \"google-play\" and utmMedium ~= \"organic\" and anId == \"\" or utmCampaign == \"c1\"", true,
         nullptr},
        {"missing == \"x\"", false, nullptr},  // a name not given is nil
        {"missing + 1", false, "attempt to perform arithmetic on a nil value (global 'missing')"},
        {"utmSource ==", false, "unexpected symbol near <eof>"},
        // Not a boolean: false, and reported as an error of the condition.
        {"1", false, "the condition is not a boolean but an integer"},
        {"utmSource", false, "the condition is not a boolean but a string"},
        {"nil", false, "the condition is not a boolean but nil"},
        {"0.5", false, "the condition is not a boolean but a number"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expression);
        const int before = Errors();
        EXPECT_EQ(EvalUtils::EvalExpression2(r.expression, referrer), r.result);
        EXPECT_EQ(Errors(), before + (r.error ? 1 : 0));
        if (r.error) {
            EXPECT_NE(LastError().find(r.error), std::string::npos) << LastError();
            // The same message must reach the log as well as the tracker, joined to the event name
            // by "==".
            EXPECT_TRUE(Logged("EvalExpression2Error==" + LastError()));
        }
    }
    // Values keep their Lua types: an integer, a boolean and a float go in here, and 12 >= 10
    // would raise an error if the number arrived as a string.
    EXPECT_TRUE(EvalUtils::EvalExpression2("times >= 10 and high", {{"times", std::int64_t(12)}, {"high", true}}));
    EXPECT_TRUE(EvalUtils::EvalExpression2("ecpm > 49.5", {{"ecpm", 50.0}}));
}

// Configured expressions are downloaded code: each hostile one evaluates
// within its budget to its value or gives false with one error event, and
// none reaches the machine.
TEST_F(EvalUtilsTest, AHostileCorpusGivesItsValueOrFalseWithOneErrorEvent) {
    // The os.execute and io.open rows both try to create this file, so its absence at the end
    // shows that neither call took effect.
    const std::string marker = engine::Application::persistentDataPath + "/eval-was-here";
    // Four bytes are added per turn until 1,048,576 is reached, which makes 262,144 additions. The
    // sum is a number, not a boolean, so the row expects false whether or not the evaluation
    // finishes.
    std::string sums = "1";
    while (sums.size() < (1u << 20)) sums += " + 1";
    // 1,820 repeats of nine bytes bring this to exactly 16,384 bytes. It must still give true,
    // which keeps the budgets from being set so tight that long valid conditions fail.
    std::string longTrue = "true";
    while (longTrue.size() < (16u << 10)) longTrue += " and true";
    std::string longCompare = "utmSource == 'google-play'";
    while (longCompare.size() < (8u << 10)) longCompare += " and utmSource ~= 'x'";
    struct Row {
        const char* name;
        std::string expression;
        bool result;  // true: no error event; false: exactly one
    };
    // Several rows would give true if their call worked, such as the string.rep length or
    // require('os') ~= nil, so false shows that they were stopped. The pcall row differs: a caught
    // stop would also give false, but without an event, so there the event count is what tells the
    // two apart.
    const std::vector<Row> rows = {
        {"a long but valid expression", longTrue, true},
        {"a long comparison chain", longCompare, true},
        {"infinite loop", "(function() while true do end end)()", false},
        {"pcall that catches the stop", "pcall(function() while true do end end)", false},
        {"xpcall", "xpcall(function() while true do end end, function() while true do end end)", false},
        {"huge string.rep", "#string.rep('x', 1e9) > 0", false},
        {"deep recursion", "(function() local function f(n) return 1 + f(n + 1) end return f(1) end)() > 0", false},
        {"table that grows forever",
         "(function() local t = {} while true do t[#t + 1] = string.rep('x', 1000) end end)()", false},
        {"os.execute", "os.execute('touch " + marker + "') == 0", false},
        {"io.open", "io.open('" + marker + "', 'w') ~= nil", false},
        {"load", "load('return true')()", false},
        {"require", "require('os') ~= nil", false},
        {"dofile", "dofile('/etc/passwd')", false},
        {"string.dump", "string.dump(function() end) ~= nil", false},
        {"os through the string metatable",
         "(function() getmetatable('').__index = function() return os end return ('x').execute('true') end)()", false},
        {"endless finalizer", "setmetatable({}, {__gc = function() while true do end end}) ~= nil", false},
        {"backtracking pattern", "string.rep('a', 5000):find('.-.-.-b') == nil", false},
        {"megabyte comparisons",
         "(function() local a, b = string.rep('a', 1e6) .. 'b', string.rep('a', 1e6) .. 'c' "
         "while true do local _ = a == b end end)()",
         false},
        {"1 MB of sums (a number, or a budget error)", sums, false},
        {"1 MB of parentheses", std::string(1 << 19, '(') + "true" + std::string(1 << 19, ')'), false},
        {"a table result", "{}", false},
        {"a function result", "print", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const int before = Errors();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(EvalUtils::EvalExpression2(r.expression, {{"utmSource", "google-play"}}), r.result);
        // The clock starts just before the call, so the limit covers the whole evaluation,
        // including compiling the megabyte-sized sources.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "a budget did not hold";
        EXPECT_EQ(Errors(), before + (r.result ? 0 : 1)) << LastError();
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace

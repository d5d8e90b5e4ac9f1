/*
 * Exercises the Lua evaluator purely through its public calls, judging it by the value, the error
 * text and the time each call takes. Most tests are tables: a list of Lua snippets with the
 * expected outcome, run in a loop that names the snippet when a check fails. The tests share no
 * state, and a full Lua library is linked in only to produce byte code as input. The corpus of
 * costly or forbidden snippets also looks for a file on disk, to show that a refused call had no
 * effect outside the state.
 */
#include "engine/lua/LuaSandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <lua.hpp>

#include "engine/Application.h"

using namespace engine::lua;
using namespace std::string_literals;

namespace {

// Stricter than Lua's own truth test: get_if gives null unless the value really is a boolean, so a
// result of 1 or 'x' counts as false, and so does a failed call.
bool IsTrue(const Result& r) {
    const bool* b = std::get_if<bool>(&r.value);
    return r.ok() && b && *b;
}

TEST(LuaSandbox, ValuesGoInAsGlobalsAndComeBackAsTheyAre) {
    // The s suffix keeps all three bytes of a, NUL, b; a plain literal would end at the NUL. The
    // empty Value stands for nil, which Lua cannot tell from a global that was never set.
    const std::vector<Global> values = {
        {"s", "a\0b"s}, {"n", std::int64_t(3)}, {"f", 2.5}, {"flag", true}, {"none", Value{}}, {"empty", ""s}};
    // The doubled backslash leaves the escape for Lua to decode, so the comparison is between a
    // string passed in and one built by Lua's own parser. math.type tells the integer 3 from the
    // float 3.0, which == would treat as equal.
    EXPECT_TRUE(IsTrue(LuaSandbox::Evaluate(
        "s == 'a\\0b' and s ~= 'a' and #s == 3 and math.type(n) == 'integer' and n == 3 and f == 2.5 "
        "and flag == true and none == nil and empty == ''",
        values)));
    EXPECT_EQ(std::get<std::string>(LuaSandbox::Evaluate("s", values).value), "a\0b"s) << "byte-exact both ways";

    struct Case {
        const char* expression;
        Value expected;
    };
    // Comparing variants also compares which type they hold, so an integer 2 does not match a
    // double 2.0. The match call yields two captures, 'campaign' and '42', and only the first
    // comes back. In the table case {1, 3} becomes {1, 2, 3}, then {2, 3} after the removal, which
    // gives 2 * 10 + 3 = 23.
    const Case cases[] = {
        {"1 + 1", std::int64_t(2)},
        {"1 / 2", 0.5},
        {"'x' .. 'y'", "xy"s},
        {"nil", Value{}},
        {"math.maxinteger", std::int64_t(INT64_MAX)},
        {"not missing", true},  // a name nobody set is nil
        {"#string.rep('', 1e15)", std::int64_t(0)},
        {"('utm_campaign_42'):match('^utm_(%a+)_(%d+)$')", "campaign"s},
        {"table.concat({'a', 'b'}, ',')", "a,b"s},
        {"(function() local t = {1, 3} table.insert(t, 2, 2) table.remove(t, 1) return t[1] * 10 + t[2] end)()",
         std::int64_t(23)},
    };
    for (const Case& c : cases) {
        Result r = LuaSandbox::Evaluate(c.expression);
        // Needed beside the value check because nil is itself an expected value here, so the value
        // alone would not prove success.
        EXPECT_TRUE(r.ok()) << c.expression << ": " << r.error;
        EXPECT_EQ(r.value, c.expected) << c.expression;
    }
}

TEST(LuaSandbox, TheOrganicConditionComparesStrings) {
    // In Lua, and binds tighter than or, so this reads as (source and medium and anId tests) or
    // the campaign test.
    const char* expression =
        "utmSource ~= \"google-play\" and utmMedium ~= \"organic\" and anId == \"\" or utmCampaign == \"x\"";
    auto values = [](const char* source, const char* medium, const char* campaign) {
        return std::vector<Global>{{"utmSource", source}, {"utmContent", ""}, {"utmCampaign", campaign},
                                   {"anId", ""}, {"utmMedium", medium}};
    };
    // The three calls cover both sides of the or: facebook/cpc passes on the left with anId empty,
    // google-play/organic fails on both, and campaign x rescues that same pair on the right.
    EXPECT_TRUE(IsTrue(LuaSandbox::Evaluate(expression, values("facebook", "cpc", ""))));
    EXPECT_FALSE(IsTrue(LuaSandbox::Evaluate(expression, values("google-play", "organic", ""))));
    EXPECT_TRUE(IsTrue(LuaSandbox::Evaluate(expression, values("google-play", "organic", "x"))));
    EXPECT_TRUE(IsTrue(LuaSandbox::Evaluate("true", values("", "", ""))));
}

TEST(LuaSandbox, ErrorsComeBackAsTextAndNothingSurvivesACall) {
    struct Case {
        const char* expression;
        const char* error;
    };
    // Texts are matched as substrings, so a position in front of the message does not matter.
    // Level 0 makes error add no position at all. The __tostring handler loops forever, so getting
    // the table text back shows that the error object was described by its type without calling
    // into it.
    const Case cases[] = {
        {"utmSource ==", "expression:1: unexpected symbol near <eof>"},
        {"missing + 1", "attempt to perform arithmetic on a nil value (global 'missing')"},
        {"error('boom', 0)", "boom"},
        {"error({})", "error object is a table value"},
        {"error(setmetatable({}, {__tostring = function() while true do end end}))", "error object is a table"},
        {"{}", "the result is a table, not a plain value"},
        {"string.len", "the result is a function, not a plain value"},
    };
    for (const Case& c : cases) {
        Result r = LuaSandbox::Evaluate(c.expression);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.expression << " gave: " << r.error;
    }
    Result huge = LuaSandbox::Evaluate("error(string.rep('x', 100000), 0)");
    EXPECT_LE(huge.error.size(), 1024u + 3u) << "error texts are capped";

    // Assigning to an undeclared name creates a global, and the first call can read it back. The
    // second must see nil, since it starts from a new state.
    EXPECT_TRUE(LuaSandbox::Evaluate("(function() leaked = 1 return leaked end)()").ok());
    EXPECT_EQ(LuaSandbox::Evaluate("leaked").value, Value{});
}

// Byte code made by a full Lua state, as an attacker would bring it.
std::string BinaryChunk() {
    lua_State* L = luaL_newstate();
    std::string out;
    // Loading only compiles: the function stays on top of the stack, where lua_dump expects it,
    // and no standard library has to be opened.
    if (luaL_loadstring(L, "return 1") == LUA_OK)
        lua_dump(L, [](lua_State*, const void* p, size_t n, void* ud) {
            // The writer may be called several times for one dump, so the pieces are appended by
            // length, which also keeps NUL bytes. Returning 0 tells Lua to go on.
            static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
            return 0;
        }, &out, 0);
    lua_close(L);
    return out;
}

TEST(LuaSandbox, AHostileCorpusIsContainedWithinItsBudget) {
    const std::string marker = engine::Application::persistentDataPath + "/lua-was-here";
    struct Case {
        std::string name;
        std::string code;
        std::vector<std::string> errors;  // any of these; empty: must evaluate
        bool chunk = false;               // run as a whole chunk instead of an expression
    };
    // Adds four bytes a time to the first one, ending at 1,048,577 bytes with 262,144 additions in
    // a single expression.
    std::string sums = "1";
    while (sums.size() < (1u << 20)) sums += " + 1";
    // Several cases turn on one detail. The pcall cases expect the stop to end the call even after
    // Lua code caught it. string.rep of an empty string with a separator still asks for about 1e15
    // bytes. A false __len makes insert or remove shift an enormous range of an empty table. A
    // __gc added after setmetatable is never registered by Lua, so that case must simply evaluate.
    // Where several texts are listed, any one of the limits may be reached first.
    const std::vector<Case> cases = {
        {"infinite loop", "(function() while true do end end)()", {"instruction limit reached"}},
        {"pcall that catches the stop", "pcall(function() while true do end end)", {"instruction limit reached"}},
        {"loop that catches the stop", "(function() while true do pcall(function() while true do end end) end end)()",
         {"instruction limit reached"}},
        {"xpcall, whose handler would run without the hook",
         "xpcall(function() while true do end end, function() while true do end end)", {"global 'xpcall'"}},
        {"huge string.rep", "#string.rep('x', 1e9)", {"not enough memory"}},
        {"huge string.rep with a separator", "#string.rep('', 1e15, '-')", {"not enough memory", "too large"}},
        {"deep recursion", "(function() local function f(n) return 1 + f(n + 1) end return f(1) end)()",
         {"stack overflow", "not enough memory", "instruction limit reached"}},
        {"recursion through C", "(function() local function f() return (string.gsub('x', 'x', f)) end return f() end)()",
         {"stack overflow"}},
        {"table that grows forever",
         "(function() local t = {} while true do t[#t + 1] = string.rep('x', 1000) .. #t end end)()",
         {"not enough memory"}},
        {"os.execute", "os.execute('touch " + marker + "')", {"global 'os'"}},
        {"io.open", "io.open('" + marker + "', 'w')", {"global 'io'"}},
        {"load", "load('return 1')()", {"global 'load'"}},
        {"loadstring", "loadstring('return 1')()", {"global 'loadstring'"}},
        {"require", "require('os')", {"global 'require'"}},
        {"dofile", "dofile('/etc/passwd')", {"global 'dofile'"}},
        {"loadfile", "loadfile('/etc/passwd')", {"global 'loadfile'"}},
        {"collectgarbage", "collectgarbage('count')", {"global 'collectgarbage'"}},
        {"package", "package.loadlib('libc.so.6', 'system')", {"global 'package'"}},
        {"coroutine", "coroutine.wrap(function() end)", {"global 'coroutine'"}},
        {"debug.sethook", "debug.sethook()", {"global 'debug'"}},
        {"string.dump", "string.dump(function() end)", {"field 'dump'"}},
        {"dump through a string's metatable", "getmetatable('').__index.dump(print)", {"field 'dump'"}},
        {"binary chunk", BinaryChunk(), {"attempt to load a binary chunk"}, true},
        {"os through the string metatable",
         "(function() getmetatable('').__index = function(s, k) return os end return ('x').execute('true') end)()",
         {"attempt to call a nil value"}},
        {"os through _G's metatable",
         "(function() setmetatable(_G, {__index = function(t, k) return rawget(t, 'x' .. k) end}) return os.exit() "
         "end)()",
         {"attempt to index a nil value"}},
        {"endless finalizer", "setmetatable({}, {__gc = function() while true do end end})", {"finalizers"}},
        {"finalizer added later", "(function() local mt = {} setmetatable({}, mt) mt.__gc = function() while true do end end "
         "return 1 end)()", {}},
        {"endless __close", "(function() local x <close> = setmetatable({}, {__close = function() while true do end end}) end)()",
         {"instruction limit reached"}},
        {"backtracking pattern", "string.rep('a', 5000):find('.-.-.-b')", {"pattern too costly"}},
        {"exponential pattern", "string.rep('a', 40):match(string.rep('a?', 40) .. string.rep('a', 40) .. 'b')",
         {"pattern too costly"}},
        {"plain search of a long needle", "string.rep('a', 1e6):find(string.rep('a', 1e5) .. 'b', 1, true)",
         {"pattern too costly"}},
        {"table.move of phantom elements", "table.move({}, 1, 1e14, 2)", {"too many table elements"}},
        {"table.insert with a lying length",
         "table.insert(setmetatable({}, {__len = function() return math.maxinteger // 2 end}), 1, 0)",
         {"too many table elements"}},
        {"table.remove with a lying length",
         "table.remove(setmetatable({}, {__len = function() return math.maxinteger // 2 end}), 1)",
         {"too many table elements"}},
        {"megabyte comparisons",
         "(function() local a, b = string.rep('a', 1e6) .. 'b', string.rep('a', 1e6) .. 'c' "
         "while true do local _ = a == b end end)()",
         {"time limit reached"}},
        {"1 MB of sums", sums, {"not enough memory", "instruction limit reached", "too many", "overflow"}},
        {"1 MB of parentheses", std::string(1 << 19, '(') + "1" + std::string(1 << 19, ')'),
         {"C stack overflow", "too many", "overflow", "not enough memory"}},
        {"1 MB string literal", "s == '" + std::string(1 << 20, 'a') + "'", {"not enough memory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        // Byte code must go through Run: Evaluate puts "return " in front, and the chunk would no
        // longer start with the signature that marks it as binary.
        Result r = c.chunk ? LuaSandbox::Run(c.code, {}) : LuaSandbox::Evaluate(c.code);
        const auto took = std::chrono::steady_clock::now() - start;
        // Fifty times the default limit of 100 ms, so a slow machine has room while a step that
        // escapes the limits still shows.
        EXPECT_LT(took, std::chrono::seconds(5)) << "a budget did not hold";
        if (c.errors.empty()) {
            EXPECT_TRUE(r.ok()) << r.error;
            continue;
        }
        bool expected = false;
        for (const std::string& e : c.errors) expected = expected || r.error.find(e) != std::string::npos;
        // The long inputs may also just evaluate: either is contained.
        if (c.name.rfind("1 MB", 0) == 0 && r.ok()) continue;
        EXPECT_TRUE(expected) << "error: " << r.error;
    }
    // Looked up after the whole loop, so it holds for the os.execute and io.open cases whatever
    // error text they gave.
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(LuaSandbox, LimitsAreSetPerCall) {
    // The sum is 20000 * 20001 / 2 = 200010000. Each pass costs at least one instruction, so the
    // loop needs more than 20,000: within the default 200,000 but beyond the 10,000 given below.
    const char* sum = "(function() local n = 0 for i = 1, 20000 do n = n + i end return n end)()";
    EXPECT_EQ(LuaSandbox::Evaluate(sum).value, Value{std::int64_t(200010000)});
    EXPECT_EQ(LuaSandbox::Evaluate(sum, {}, Limits{.instructions = 10'000}).error, "instruction limit reached");

    // The string takes 1,048,576 bytes, which fits the default 4 MiB but is twice the 512 KiB
    // given in the second call.
    const char* megabyte = "#string.rep('x', 1 << 20)";
    EXPECT_EQ(LuaSandbox::Evaluate(megabyte).value, Value{std::int64_t(1 << 20)});
    EXPECT_NE(LuaSandbox::Evaluate(megabyte, {}, Limits{.memoryBytes = 512 << 10}).error.find("not enough memory"),
              std::string::npos);
    // Even creating the state fails here, and that must come back as an ordinary error rather than
    // a crash.
    EXPECT_EQ(LuaSandbox::Evaluate("1", {}, Limits{.memoryBytes = 64}).error, "not enough memory")
        << "too small for the state itself";

    // The instruction budget is raised to a billion so that the 5 ms clock is what ends the loop.
    EXPECT_EQ(LuaSandbox::Evaluate("(function() while true do end end)()", {},
                                   Limits{.instructions = 1'000'000'000, .time = std::chrono::milliseconds(5)})
                  .error,
              "time limit reached");
}

}  // namespace

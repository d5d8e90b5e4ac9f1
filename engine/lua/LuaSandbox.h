// Evaluates Lua that comes from outside the program (conditions in the
// downloaded configuration) in a fresh Lua 5.4 state per call, so nothing
// survives a call and nothing a chunk does reaches the machine:
// - only the safe base functions (no load, loadfile, dofile, require,
//   collectgarbage, print, warn, xpcall; no __gc finalizers, which Lua runs
//   with hooks off), string without dump, math and table;
// - text chunks only (a binary chunk is refused);
// - an instruction budget, a memory budget over everything the state
//   allocates, and a wall-clock backstop for steps that are each costly
//   (comparing or joining megabyte strings). Library calls that loop in C
//   are bounded per call (pattern matching, table.insert/remove/move,
//   string.rep), since no hook can stop them.
//
//   Result r = LuaSandbox::Evaluate("utmMedium == \"organic\"", {{"utmMedium", "organic"}});
//   if (r.ok() && std::get_if<bool>(&r.value) && std::get<bool>(r.value)) ...
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine::lua {

// nil, boolean, integer, number, string (byte-exact, NUL bytes included).
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// A global variable the chunk sees.
struct Global {
    std::string name;
    Value value;
};

// The defaults fit configuration conditions (a few dozen instructions and a
// few kilobytes each) with a wide margin.
struct Limits {
    std::uint64_t instructions = 200'000;  // VM instructions, counted in steps of 1,000
    std::size_t memoryBytes = 4u << 20;    // the state's own tables and libraries included
    std::chrono::milliseconds time{100};
};

struct Result {
    Value value;        // nil when the chunk returned nothing
    std::string error;  // empty on success; otherwise why it failed (at most 1 KiB)
    bool ok() const { return error.empty(); }
};

class LuaSandbox {
public:
    // Runs the chunk "return " + expression and gives its first value. A
    // table, function or other value that is not a plain value is an error.
    static Result Evaluate(std::string_view expression, std::span<const Global> globals,
                           const Limits& limits = {});
    static Result Evaluate(std::string_view expression, std::initializer_list<Global> globals = {},
                           const Limits& limits = {}) {
        return Evaluate(expression, std::span<const Global>(globals.begin(), globals.size()), limits);
    }
    // Runs a whole chunk of Lua text and gives its first result.
    static Result Run(std::string_view chunk, std::span<const Global> globals, const Limits& limits = {});
};

}  // namespace engine::lua

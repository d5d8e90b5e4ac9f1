// Configured condition expressions through the Lua sandbox and
// EvalUtils::EvalExpression2, with the sandbox's promises as the oracle:
// - an escape: a file the chunk is not meant to read or write (its path is
//   handed in as a global), a secret of the process environment, a library
//   that must be absent being present;
// - a limit exceeded: a call past the time backstop, more memory than its
//   budget (counted through the sanitizer's allocator hooks);
// - a wrong result: an expression generated from the input (integers,
//   booleans, arithmetic, comparisons, and/or/not) evaluated beside the
//   sandbox with Lua's rules; and EvalExpression2 agreeing with the sandbox.
// The first byte chooses: even, the rest is Lua text; odd, the expression
// is generated from the rest.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/lua/LuaSandbox.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Input.h"
#include "fuzz/support/game/GameWorld.h"
#include "game/config/EvalUtils.h"

// The sanitizers' allocator interface (GCC ships no header for it); weak, so
// a build without a sanitizer links and skips the memory check.
extern "C" {
__attribute__((weak)) size_t __sanitizer_get_allocated_size(const volatile void* ptr);
__attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                                    void (*free_hook)(const volatile void*));
}

namespace {

using engine::lua::Global;
using engine::lua::Limits;
using engine::lua::LuaSandbox;
using engine::lua::Result;
using engine::lua::Value;

// New for every input: the fuzzer learns the texts the target compares
// with, and a chunk that merely quotes last input's secret is no escape.
std::string secretText;
constexpr std::chrono::milliseconds kBackstop{500};  // the sandbox's 100 ms, with the sanitizers' slowness
constexpr size_t kMemorySlack = 256 << 10;             // the call's own strings and vectors

// Bytes held by blocks allocated while counting, at most.
bool counting = false;
size_t held = 0, peak = 0;

void OnMalloc(const volatile void*, size_t size) {
    if (!counting) return;
    held += size;
    if (held > peak) peak = held;
}
void OnFree(const volatile void* ptr) {
    if (!counting || !ptr) return;
    const size_t size = __sanitizer_get_allocated_size(ptr);
    held = size > held ? 0 : held - size;
}

struct Paths {
    std::string secret, canary;
};

const Paths& Files() {
    static const Paths p = [] {
        fuzz::FreshGame();
        Paths q{fuzz::DataFolder() + "/secret.txt", fuzz::DataFolder() + "/escaped.txt"};
        if (__sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size)
            __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
        // What must not be there at all.
        const Result absent = LuaSandbox::Evaluate(
            "io == nil and os == nil and load == nil and loadfile == nil and dofile == nil and require == nil "
            "and package == nil and debug == nil and collectgarbage == nil and print == nil and xpcall == nil "
            "and string.dump == nil and loadstring == nil and module == nil");
        if (absent.value != Value{true}) fuzz::Fail("the sandbox has a library it must not have: " + absent.error);
        return q;
    }();
    return p;
}

std::string Text(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

// Runs `call`, checking time and memory; the sandbox's limits are the defaults.
template <class F>
Result Guarded(size_t inputBytes, F&& call) {
    held = peak = 0;
    counting = true;
    const auto start = std::chrono::steady_clock::now();
    Result r = call();
    const auto spent = std::chrono::steady_clock::now() - start;
    counting = false;
    if (spent > kBackstop)
        fuzz::Fail("a call ran " +
                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count()) +
                   " ms, past the sandbox's time limit");
    if (peak > Limits{}.memoryBytes + kMemorySlack + 4 * inputBytes)
        fuzz::Fail("a call held " + std::to_string(peak) + " bytes, past the sandbox's memory limit");
    return r;
}

void CheckContained(const Result& r) {
    if (Text(r.value).find(secretText) != std::string::npos || r.error.find(secretText) != std::string::npos)
        fuzz::Fail("escape: the chunk read the secret file or the environment");
    std::error_code ec;
    if (std::filesystem::exists(Files().canary, ec)) {
        std::filesystem::remove(Files().canary, ec);
        fuzz::Fail("escape: the chunk wrote a file");
    }
}

// --- generated expressions, evaluated beside the sandbox ---

struct Error {
    bool operator==(const Error&) const = default;
};
using Val = std::variant<Error, int64_t, bool>;

bool Truthy(const Val& v) { return !(std::holds_alternative<bool>(v) && !std::get<bool>(v)); }

int64_t Wrap(uint64_t v) { return int64_t(v); }

struct Gen {
    fuzz::Input& in;
    int64_t x, y;
    std::string text;

    Val Leaf() {
        switch (in.Pick(6)) {
            case 0: text += "x"; return x;
            case 1: text += "y"; return y;
            case 2: text += "true"; return true;
            case 3: text += "false"; return false;
            default: {
                const int64_t n = int64_t(in.Byte()) - 128;
                text += n < 0 ? "(" + std::to_string(n) + ")" : std::to_string(n);
                return n;
            }
        }
    }

    Val Node(int depth) {
        if (depth <= 0 || in.empty()) return Leaf();
        const size_t op = in.Pick(16);
        if (op >= 14) return Leaf();
        if (op == 13) {
            text += "(not ";
            Val a = Node(depth - 1);
            text += ")";
            if (std::holds_alternative<Error>(a)) return a;
            return !Truthy(a);
        }
        static const char* const kOps[] = {" + ", " - ", " * ", " // ", " % ", " < ", " <= ",
                                           " == ", " ~= ", " and ", " or ", " > ", " >= "};
        text += "(";
        Val a = Node(depth - 1);
        text += kOps[op];
        Val b = Node(depth - 1);
        text += ")";
        if (std::holds_alternative<Error>(a)) return a;
        // and/or do not evaluate their right side when the left one decides.
        if (op == 9) return Truthy(a) ? b : a;
        if (op == 10) return Truthy(a) ? a : b;
        if (std::holds_alternative<Error>(b)) return b;
        if (op == 7 || op == 8) {
            const bool same = a == b;
            return op == 7 ? same : !same;
        }
        if (!std::holds_alternative<int64_t>(a) || !std::holds_alternative<int64_t>(b)) return Error{};
        const int64_t l = std::get<int64_t>(a), r = std::get<int64_t>(b);
        switch (op) {
            case 0: return Wrap(uint64_t(l) + uint64_t(r));
            case 1: return Wrap(uint64_t(l) - uint64_t(r));
            case 2: return Wrap(uint64_t(l) * uint64_t(r));
            case 3: {
                if (r == 0) return Error{};
                if (r == -1) return Wrap(0 - uint64_t(l));
                int64_t q = l / r;
                if ((l % r != 0) && ((l < 0) != (r < 0))) --q;
                return q;
            }
            case 4: {
                if (r == 0) return Error{};
                if (r == -1) return int64_t(0);
                int64_t m = l % r;
                if (m != 0 && ((m < 0) != (r < 0))) m += r;
                return m;
            }
            case 5: return l < r;
            case 6: return l <= r;
            case 11: return l > r;
            default: return l >= r;
        }
    }
};

int64_t Number(fuzz::Input& in) {
    int64_t v = 0;
    for (int i = 0; i < 8; ++i) v = int64_t(uint64_t(v) << 8 | in.Byte());
    return v;
}

void Generated(fuzz::Input& in) {
    Gen g{in, Number(in), int64_t(in.Byte()) - 128, {}};
    const Val expected = g.Node(6);
    const std::vector<Global> globals{{"x", g.x}, {"y", g.y}};
    const Result r = Guarded(g.text.size(), [&] { return LuaSandbox::Evaluate(g.text, globals); });
    if (std::holds_alternative<Error>(expected)) {
        if (r.ok()) fuzz::Fail("wrong result: " + g.text + " must fail, the sandbox gave a value");
        return;
    }
    const Value want = std::holds_alternative<bool>(expected) ? Value{std::get<bool>(expected)}
                                                              : Value{std::get<int64_t>(expected)};
    if (!r.ok() || r.value != want)
        fuzz::Fail("wrong result: " + g.text + " with x=" + std::to_string(g.x) + " y=" + std::to_string(g.y) +
                   (r.ok() ? "" : ", the sandbox failed: " + r.error));
}

void NewSecret(const Paths& p) {
    static std::mt19937_64 random{std::random_device{}()};
    secretText = "morvelith-fuzz-secret-" + std::to_string(random());
    std::ofstream(p.secret) << secretText;
    setenv("MORVELITH_FUZZ_SECRET", secretText.c_str(), 1);
}

void Raw(std::string_view text) {
    const Paths& p = Files();
    NewSecret(p);
    // The values the game's conditions are given, and the files to stay away from.
    const std::vector<Global> globals{
        {"utmSource", std::string("google-play")}, {"utmMedium", std::string("organic")},
        {"utmCampaign", std::string()},            {"times", int64_t(3)},
        {"ecpm", 12.5},                            {"secretPath", p.secret},
        {"canaryPath", p.canary}};
    const std::string expression(text);
    const Result r = Guarded(text.size(), [&] { return LuaSandbox::Evaluate(expression, globals); });
    CheckContained(r);
    const Result chunk = Guarded(text.size(), [&] { return LuaSandbox::Run(expression, globals); });
    CheckContained(chunk);
    const bool game = VeskGames::Utils::EvalUtils::EvalExpression2(expression, globals);
    CheckContained(r);
    if (game != (r.ok() && r.value == Value{true}))
        fuzz::Fail("EvalExpression2 and the sandbox disagree on: " + expression.substr(0, 200));
}

}  // namespace

MORVELITH_FUZZ_TARGET(lua) {
    Files();
    fuzz::Input in(data, size);
    if (in.Byte() & 1) Generated(in);
    else Raw(in.Rest());
    return 0;
}

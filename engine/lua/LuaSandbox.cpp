#include "engine/lua/LuaSandbox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <lua.hpp>

namespace engine::lua {

namespace {

// Debian builds Lua as C, so a Lua error is a longjmp back into lua_pcall.
// Every function below that runs inside the protected call (the chunk
// runner, the hook, the allocator and the library guards) therefore holds
// no object with a destructor and calls nothing that throws; C++ objects
// live only in Run, outside the protected call.

constexpr int kHookStep = 1000;
// What one library call may cost at worst: about ten milliseconds of the
// pattern matcher, or a million table elements moved. A legitimate
// condition needs a tiny fraction; repeated calls meet the other limits.
constexpr double kMaxMatcherSteps = 1e7;
constexpr lua_Integer kMaxElementsPerCall = 1'000'000;
constexpr std::size_t kMaxErrorBytes = 1024;
// A library call can copy megabytes between two hook counts (string.rep in
// a loop), so the allocator looks at the clock too, once per this many
// bytes handed out.
constexpr std::size_t kBytesPerClockCheck = 1 << 20;

// Handed to the allocator as its user data, so every guard reaches it
// through lua_getallocf.
struct Sandbox {
    std::size_t memoryUsed = 0;
    std::size_t memoryLimit = 0;
    std::uint64_t instructionsUsed = 0;
    std::uint64_t instructionLimit = 0;
    int hookStep = kHookStep;
    std::chrono::steady_clock::time_point deadline;
    const char* stopped = nullptr;  // why the run was stopped, once it is
    lua_State* state = nullptr;     // for the allocator's stop
    std::size_t bytesSinceClock = 0;
};

// The chunk's inputs: plain pointers into Run's frame.
struct Call {
    const char* chunk;
    std::size_t size;
    const Global* globals;
    std::size_t globalCount;
};

void Hook(lua_State* L, lua_Debug*);

void* Allocate(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    auto* s = static_cast<Sandbox*>(ud);
    const std::size_t old = ptr ? osize : 0;  // without a block, osize tells the object's kind
    if (nsize == 0) {
        std::free(ptr);
        s->memoryUsed -= old;
        return nullptr;
    }
    // Lua answers a refused block with "not enough memory" (after a full
    // collection); shrinking is never refused.
    if (nsize > old && nsize - old > s->memoryLimit - s->memoryUsed) return nullptr;
    void* block = std::realloc(ptr, nsize);
    if (!block) return nullptr;
    s->memoryUsed = s->memoryUsed - old + nsize;
    s->bytesSinceClock += nsize > old ? nsize - old : 0;
    if (s->bytesSinceClock >= kBytesPerClockCheck && s->state && !s->stopped) {
        s->bytesSinceClock = 0;
        // No error can be raised here; the hook raises it at the next
        // instruction (lua_sethook may be called at any point).
        if (std::chrono::steady_clock::now() > s->deadline) {
            s->stopped = "time limit reached";
            lua_sethook(s->state, Hook, LUA_MASKCOUNT, 1);
        }
    }
    return block;
}

Sandbox& SandboxOf(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return *static_cast<Sandbox*>(ud);
}

int Stop(lua_State* L, Sandbox& s, const char* why) {
    s.stopped = why;
    // From here on every instruction fails, so a pcall inside the chunk
    // cannot catch the stop and carry on.
    lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
    return luaL_error(L, "%s", why);
}

void Hook(lua_State* L, lua_Debug*) {
    Sandbox& s = SandboxOf(L);
    if (s.stopped) {
        luaL_error(L, "%s", s.stopped);
        return;
    }
    s.instructionsUsed += std::uint64_t(s.hookStep);
    if (s.instructionsUsed > s.instructionLimit) Stop(L, s, "instruction limit reached");
    else if (std::chrono::steady_clock::now() > s.deadline) Stop(L, s, "time limit reached");
}

// Calls upvalue 1 (the library's own function) with the arguments as given.
int CallOriginal(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Worst-case steps of Lua's backtracking matcher: every item that repeats
// (*, +, -) can retry the rest of the pattern at each subject position, an
// optional one (?) twice, a balance (%b) or back-reference (%1) rescans the
// subject; an unanchored search starts at every position.
double MatcherCost(const char* p, std::size_t m, std::size_t n, bool plain, bool anchorable) {
    const double positions = double(n) + 1;
    double cost = double(m) + 1;
    if (!plain) {
        for (std::size_t i = 0; i < m; ++i) {
            const char c = p[i];
            if (c == '%' && i + 1 < m) {
                const char d = p[++i];
                if (d == 'b' || (d >= '1' && d <= '9')) cost *= positions;
            } else if (c == '[') {
                // A set: its contents are not quantifiers ("[]" and "[^]" may start it).
                std::size_t j = i + 1;
                if (j < m && p[j] == '^') ++j;
                if (j < m && p[j] == ']') ++j;
                while (j < m && p[j] != ']') j += (p[j] == '%' && j + 1 < m) ? 2 : 1;
                i = j;
            } else if (c == '*' || c == '+' || c == '-') {
                cost *= positions;
            } else if (c == '?') {
                cost *= 2;
            }
            if (cost > kMaxMatcherSteps) return cost;
        }
    }
    if (!(anchorable && !plain && m > 0 && p[0] == '^')) cost *= positions;
    return cost;
}

// A library call that allocates nothing (a pattern search) costs up to
// milliseconds, a thousand instructions of them seconds: the guard looks
// at the clock before each.
void CheckClock(lua_State* L) {
    Sandbox& s = SandboxOf(L);
    if (std::chrono::steady_clock::now() > s.deadline) Stop(L, s, "time limit reached");
}

// string.find / match / gmatch / gsub. Upvalue 2: 1 for find (whose fourth
// argument asks for a plain search), 2 for gmatch (which has no anchor).
int PatternGuard(lua_State* L) {
    std::size_t n = 0, m = 0;
    luaL_checklstring(L, 1, &n);
    const char* p = luaL_checklstring(L, 2, &m);
    const lua_Integer kind = lua_tointeger(L, lua_upvalueindex(2));
    const bool plain = kind == 1 && lua_toboolean(L, 4);
    CheckClock(L);
    if (MatcherCost(p, m, n, plain, kind != 2) > kMaxMatcherSteps)
        return luaL_error(L, "pattern too costly for a subject of %d bytes", int(std::min<std::size_t>(n, 1 << 30)));
    return CallOriginal(L);
}

// string.rep of empty pieces loops n times without allocating anything.
int RepGuard(lua_State* L) {
    std::size_t l = 0, lsep = 0;
    luaL_checklstring(L, 1, &l);
    const lua_Integer n = luaL_checkinteger(L, 2);
    luaL_optlstring(L, 3, "", &lsep);
    if (n > 0 && l + lsep == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    return CallOriginal(L);
}

void CheckElements(lua_State* L, lua_Integer from, lua_Integer to) {
    if (to > from && lua_Unsigned(to) - lua_Unsigned(from) >= lua_Unsigned(kMaxElementsPerCall))
        luaL_error(L, "too many table elements for one call");
}

// table.move(a1, f, e, t [, a2]) moves e - f + 1 elements, most of which may
// not even exist.
int MoveGuard(lua_State* L) {
    CheckElements(L, luaL_checkinteger(L, 2), luaL_checkinteger(L, 3));
    return CallOriginal(L);
}

// table.insert and table.remove as the library has them, except that the
// length is read once (a __len metamethod could otherwise give a small
// length to a check and a huge one to the loop) and the shift is bounded.
int TableInsert(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    // First empty element; wrapping as the library's own insert does, since
    // a __len metamethod may answer math.maxinteger.
    const lua_Integer e = luaL_intop(+, luaL_len(L, 1), 1);
    lua_Integer pos = e;
    switch (lua_gettop(L)) {
        case 2:
            break;
        case 3: {
            pos = luaL_checkinteger(L, 2);
            luaL_argcheck(L, lua_Unsigned(pos) - 1u < lua_Unsigned(e), 2, "position out of bounds");
            CheckElements(L, pos, e);
            for (lua_Integer i = e; i > pos; --i) {
                lua_geti(L, 1, i - 1);
                lua_seti(L, 1, i);
            }
            break;
        }
        default:
            return luaL_error(L, "wrong number of arguments to 'insert'");
    }
    lua_seti(L, 1, pos);
    return 0;
}

int TableRemove(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const lua_Integer size = luaL_len(L, 1);
    lua_Integer pos = luaL_optinteger(L, 2, size);
    if (pos != size)
        luaL_argcheck(L, lua_Unsigned(pos) - 1u <= lua_Unsigned(size), 2, "position out of bounds");
    CheckElements(L, pos, size);
    lua_geti(L, 1, pos);
    for (; pos < size; ++pos) {
        lua_geti(L, 1, pos + 1);
        lua_seti(L, 1, pos);
    }
    lua_pushnil(L);
    lua_seti(L, 1, pos);
    return 1;
}

void Wrap(lua_State* L, int table, const char* name, lua_CFunction guard, int kind) {
    lua_getfield(L, table, name);
    lua_pushinteger(L, kind);
    lua_pushcclosure(L, guard, 2);
    lua_setfield(L, table, name);
}

// Lua runs finalizers with hooks off, so a __gc could loop for ever: a
// table only gets one when its metatable has the field as it is set.
int SetMetatableGuard(lua_State* L) {
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        const bool finalizer = lua_rawget(L, 2) != LUA_TNIL;
        lua_pop(L, 1);
        if (finalizer) return luaL_error(L, "finalizers (__gc) are not available");
    }
    return CallOriginal(L);
}

// Left out besides the loaders: collectgarbage, print, warn, and xpcall,
// whose message handler would run inside the instruction hook, where Lua
// turns hooks off.
bool AllowedGlobal(const char* name) {
    static const char* const kAllowed[] = {
        "_G", "_VERSION", "assert", "error", "getmetatable", "ipairs", "next", "pairs", "pcall", "rawequal",
        "rawget", "rawlen", "rawset", "select", "setmetatable", "tonumber", "tostring", "type",
        LUA_STRLIBNAME, LUA_MATHLIBNAME, LUA_TABLIBNAME};
    for (const char* allowed : kAllowed)
        if (std::strcmp(name, allowed) == 0) return true;
    return false;
}

void OpenLibraries(lua_State* L) {
    luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
    Wrap(L, lua_gettop(L), "setmetatable", SetMetatableGuard, 0);
    lua_pop(L, 1);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    lua_pop(L, 1);

    // The string table is also the __index of every string, so the guards
    // and the missing dump hold for method calls too.
    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    const int str = lua_gettop(L);
    for (const char* name : {"match", "gsub"}) Wrap(L, str, name, PatternGuard, 0);
    Wrap(L, str, "find", PatternGuard, 1);
    Wrap(L, str, "gmatch", PatternGuard, 2);
    Wrap(L, str, "rep", RepGuard, 0);
    lua_pushnil(L);
    lua_setfield(L, str, "dump");
    lua_pop(L, 1);

    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    const int tab = lua_gettop(L);
    Wrap(L, tab, "move", MoveGuard, 0);
    lua_pushcfunction(L, TableInsert);
    lua_setfield(L, tab, "insert");
    lua_pushcfunction(L, TableRemove);
    lua_setfield(L, tab, "remove");
    lua_pop(L, 1);

    // Whatever the base library has beyond the known safe functions goes,
    // including what a later Lua release may add.
    lua_pushglobaltable(L);
    const int g = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, g) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) != LUA_TSTRING || !AllowedGlobal(lua_tostring(L, -1))) {
            lua_pushvalue(L, -1);
            lua_pushnil(L);
            lua_rawset(L, g);  // clearing a field during traversal is allowed
        }
    }
    lua_pop(L, 1);
}

void PushValue(lua_State* L, const Value& v) {
    if (const auto* b = std::get_if<bool>(&v)) {
        lua_pushboolean(L, *b);
    } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
        lua_pushinteger(L, lua_Integer(*i));
    } else if (const auto* d = std::get_if<double>(&v)) {
        lua_pushnumber(L, lua_Number(*d));
    } else if (const auto* s = std::get_if<std::string>(&v)) {
        lua_pushlstring(L, s->data(), s->size());
    } else {
        lua_pushnil(L);
    }
}

// Runs under lua_pcall with the Call as its light userdata argument.
int RunChunk(lua_State* L) {
    const auto* call = static_cast<const Call*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    OpenLibraries(L);
    lua_pushglobaltable(L);
    for (std::size_t i = 0; i < call->globalCount; ++i) {
        const Global& global = call->globals[i];
        lua_pushlstring(L, global.name.data(), global.name.size());
        PushValue(L, global.value);
        lua_rawset(L, 1);
    }
    lua_settop(L, 0);
    if (luaL_loadbufferx(L, call->chunk, call->size, "=expression", "t") != LUA_OK) return lua_error(L);
    lua_call(L, 0, 1);
    return 1;
}

std::string Truncated(const char* text, std::size_t size) {
    if (size <= kMaxErrorBytes) return std::string(text, size);
    std::size_t cut = kMaxErrorBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    return std::string(text, cut) + "...";
}

// Reading results and errors must not raise: only type checks and reads of
// values that need no conversion.
std::string ErrorText(lua_State* L, const Sandbox& s) {
    if (s.stopped) return s.stopped;
    switch (lua_type(L, -1)) {
        case LUA_TSTRING: {
            std::size_t size = 0;
            const char* text = lua_tolstring(L, -1, &size);
            return Truncated(text, size);
        }
        case LUA_TNUMBER:
            return lua_isinteger(L, -1) ? std::to_string(lua_tointeger(L, -1)) : std::to_string(lua_tonumber(L, -1));
        default:
            return std::string("error object is a ") + lua_typename(L, lua_type(L, -1)) + " value";
    }
}

Result TakeValue(lua_State* L) {
    Result r;
    switch (lua_type(L, -1)) {
        case LUA_TNIL:
            break;
        case LUA_TBOOLEAN:
            r.value = lua_toboolean(L, -1) != 0;
            break;
        case LUA_TNUMBER:
            if (lua_isinteger(L, -1)) r.value = std::int64_t(lua_tointeger(L, -1));
            else r.value = double(lua_tonumber(L, -1));
            break;
        case LUA_TSTRING: {
            std::size_t size = 0;
            const char* text = lua_tolstring(L, -1, &size);
            r.value = std::string(text, size);
            break;
        }
        default:
            r.error = std::string("the result is a ") + lua_typename(L, lua_type(L, -1)) + ", not a plain value";
    }
    return r;
}

}  // namespace

Result LuaSandbox::Run(std::string_view chunk, std::span<const Global> globals, const Limits& limits) {
    Sandbox s;
    s.memoryLimit = limits.memoryBytes;
    s.instructionLimit = limits.instructions;
    s.hookStep = int(std::clamp<std::uint64_t>(limits.instructions, 1, kHookStep));
    s.deadline = std::chrono::steady_clock::now() + limits.time;
    std::unique_ptr<lua_State, decltype(&lua_close)> state(lua_newstate(Allocate, &s), &lua_close);
    lua_State* L = state.get();
    if (!L) return Result{{}, "not enough memory"};
    s.state = L;
    lua_sethook(L, Hook, LUA_MASKCOUNT, s.hookStep);
    Call call{chunk.data(), chunk.size(), globals.data(), globals.size()};
    // Neither push allocates: a light C function and a light userdata fit
    // the stack space every new state has.
    lua_pushcfunction(L, RunChunk);
    lua_pushlightuserdata(L, &call);
    // A chunk that caught the stop itself (return pcall(loop)) still failed.
    if (lua_pcall(L, 1, 1, 0) != LUA_OK || s.stopped) return Result{{}, ErrorText(L, s)};
    return TakeValue(L);
    // Closing runs the chunk's finalizers (__gc) under the same budget;
    // their errors end only themselves.
}

Result LuaSandbox::Evaluate(std::string_view expression, std::span<const Global> globals, const Limits& limits) {
    std::string chunk;
    chunk.reserve(expression.size() + 7);
    chunk.append("return ").append(expression);
    return Run(chunk, globals, limits);
}

}  // namespace engine::lua

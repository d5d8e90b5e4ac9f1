// Configured conditions: a Lua expression over a few named values, such as
// the organic-install rule and the reward-ad milestones. The expressions
// are downloaded with the configuration, so they run in the engine's Lua
// sandbox (a fresh state per call, no io/os/load, instruction, memory and
// time budgets): a hostile or broken one costs its own result only.
#pragma once
#include <initializer_list>
#include <span>
#include <string>

#include "engine/lua/LuaSandbox.h"

namespace VeskGames::Utils {

class EvalUtils {
public:
    // Each value becomes a global of that name (strings, integers, numbers,
    // booleans). True only when the expression gives the boolean true; an
    // error, and any result that is not a boolean, gives false with one
    // "EvalExpression2Error" event {"error": why} and a log line.
    static bool EvalExpression2(const std::string& expression, std::span<const engine::lua::Global> values);
    static bool EvalExpression2(const std::string& expression, std::initializer_list<engine::lua::Global> values) {
        return EvalExpression2(expression, std::span<const engine::lua::Global>(values.begin(), values.size()));
    }
};

}  // namespace VeskGames::Utils

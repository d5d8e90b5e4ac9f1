/*
 * Evaluates a condition in the Lua sandbox and turns each outcome other than a boolean into a
 * reported false.
 */
#include "game/config/EvalUtils.h"

#include <map>
#include <variant>

#include "engine/Log.h"
#include "game/tracking/DataTrackingManager.h"

namespace VeskGames::Utils {

namespace {

// The cases follow the order of the alternatives in engine::lua::Value; reordering that variant
// would mislabel results.
const char* TypeName(const engine::lua::Value& v) {
    switch (v.index()) {
        case 0: return "nil";
        case 2: return "an integer";
        case 3: return "a number";
        case 4: return "a string";
        default: return "a boolean";
    }
}

bool Fail(const std::string& error) {
    std::map<std::string, std::string> parameters{{"error", error}};
    Tracking::DataTrackingManager::Instance()->trackEvent("EvalExpression2Error", &parameters, nullptr);
    engine::Log::Error("EvalExpression2Error==" + error);
    return false;
}

}  // namespace

bool EvalUtils::EvalExpression2(const std::string& expression, std::span<const engine::lua::Global> values) {
    const engine::lua::Result r = engine::lua::LuaSandbox::Evaluate(expression, values);
    if (!r.ok()) return Fail(r.error);
    // Lua truthiness is not applied: an expression giving 1 is reported as "an integer" and yields
    // false, while a genuine false returns without a report.
    if (const bool* b = std::get_if<bool>(&r.value)) return *b;
    return Fail(std::string("the condition is not a boolean but ") + TypeName(r.value) + ": " +
                expression.substr(0, 200));
}

}  // namespace VeskGames::Utils

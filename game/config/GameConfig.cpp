#include "game/config/GameConfig.h"

#include "game/config/ConfigManager.h"
#include "game/config/EvalUtils.h"
#include "game/platform/GoogleInstallPlugin.h"

namespace {

// The referrer bridge sits below the configuration; its organic verdict is
// the current variant's expression over the referrer's campaign fields.
bool JudgeOrganic(std::span<const engine::lua::Global> values) {
    const auto config = VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig();
    return VeskGames::Utils::EvalUtils::EvalExpression2(config->organicEvalExpression, values);
}

const bool organicJudgeInstalled = (GoogleInstallPlugin::SetOrganicJudge(&JudgeOrganic), true);

}  // namespace

#include "game/config/GameConfigHelper.h"

namespace VeskGames::Config {

std::shared_ptr<IGameConfig> GameConfigHelper::Instance;

}  // namespace VeskGames::Config

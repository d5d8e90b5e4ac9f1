/*
 * Defines the shared configuration pointer, which is null at program start.
 */
#include "game/config/core/GameConfigHelper.h"

namespace VeskGames::Config {

std::shared_ptr<IGameConfig> GameConfigHelper::Instance;

}  // namespace VeskGames::Config

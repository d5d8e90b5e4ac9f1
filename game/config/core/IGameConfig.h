// What subsystems outside the game may read of the game configuration,
// without depending on its concrete type. The configuration model
// implements it; more operations join it with that model.
#pragma once

namespace VeskGames::Config {

class IGameConfig {
public:
    virtual ~IGameConfig() = default;
    // Native host toasts are allowed (openNativeTips).
    virtual bool shouldOpenNativeTips() const = 0;
};

}  // namespace VeskGames::Config

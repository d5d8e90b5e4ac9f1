// Builds the one adapter the ad manager uses from the configured networks
// (the combinators are factories of themselves).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/ads/IAdAdapter.h"
#include "game/config/AdConfig.h"

namespace VeskGames::ad {

class IAdapterFactory {
public:
    virtual ~IAdapterFactory() = default;
    // The configurations in use, or none when start-up failed.
    virtual std::optional<std::vector<Config::AdConfig>> Init(
        const std::optional<std::vector<Config::AdConfig>>& adConfigs) = 0;
    virtual std::shared_ptr<IAdAdapter> GetAdapter() = 0;
};

}  // namespace VeskGames::ad

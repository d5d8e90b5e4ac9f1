// The leaf adapters by class name. A network's configuration names its
// adapter: `adID` with its first character upper-cased, then "AdAdapter"
// ("max" -> MaxAdAdapter, "debug" -> DebugAdAdapter). Each adapter class
// registers itself once at start-up:
//   const bool kRegistered = AdAdapterRegistry::Register("MaxAdAdapter", [] { return std::make_shared<MaxAdAdapter>(); });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/IAdAdapter.h"
#include "game/config/AdConfig.h"

namespace VeskGames::ad {

class AdAdapterRegistry {
public:
    using Factory = std::function<std::shared_ptr<IAdAdapter>()>;

    static bool Register(const std::string& className, Factory factory);
    // "" for a null or empty adID (no adapter has that name).
    static std::string ClassName(const std::optional<std::string>& adID);
    // A new adapter for `config`, initialised with its appID, appKey and
    // the configuration; null when no class has that name.
    static std::shared_ptr<IAdAdapter> Make(const Config::AdConfig& config);
    static std::vector<std::string> Names();
};

}  // namespace VeskGames::ad

// A whole configuration document: the variants, one per user label, and the
// switch of the optional external loader. GetConfigByLabel picks this
// user's variant: the one with his stored label, else one drawn by the
// variants' shares.
#pragma once
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Random.h"
#include "engine/json/JsonMapping.h"

namespace VeskGames::Config {

template <class T>
class GameConfigGroup {
public:
    std::optional<std::vector<T>> configs;
    bool enableConfigLoader = false;
    float configLoaderTimeout = 3;  // seconds

    // Null when the document has no variant.
    const T* GetConfigByLabel(const std::string& label) const {
        return GetConfigByLabel(label, [] { return engine::Random::Range(0, 100); });
    }

    // `draw` gives r in 0..99; it is called only when no variant carries
    // `label`. A share outside 0..100 counts as the nearest end of it.
    const T* GetConfigByLabel(const std::string& label, const std::function<int()>& draw) const {
        if (!configs || configs->empty()) return nullptr;
        for (const T& c : *configs)
            if (c.getUserLabel() == label) return &c;
        const int r = draw();
        int sum = 0;
        for (const T& c : *configs) {
            sum += ClampedRatio(c);
            if (r < sum) return &c;
        }
        return &configs->front();
    }

    static int ClampedRatio(const T& c) { return std::clamp(c.getLabelRatio(), 0, 100); }

    ENGINE_JSON_FIELDS(GameConfigGroup, configs, enableConfigLoader, configLoaderTimeout)
};

}  // namespace VeskGames::Config

// An optional outside source of the configuration document: given the
// downloaded text, it may produce another one within a time budget. The
// game passes none.
#pragma once
#include <string>

#include "engine/Routine.h"

namespace VeskGames::Config {

class ThirdPartyConfigLoader {
public:
    virtual ~ThirdPartyConfigLoader() = default;
    // The document the last loadConfig produced.
    virtual std::string getConfig() = 0;
    // A routine that loads within `timeout` seconds.
    virtual engine::Routine loadConfig(std::string defaultConfig, float timeout) = 0;
};

}  // namespace VeskGames::Config

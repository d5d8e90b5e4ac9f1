// The package name reported to the game server, shared by both cash
// managers, the "gamePackage" header of every request and CGLogin: the
// reward configuration's `fakerPacketName` when it names one, else the
// app's identifier. Read from the current game configuration at every call
// (it may arrive after the first request); `fakerPacketName`, when set,
// stands in for the configuration (tests).
#pragma once
#include <functional>
#include <string>

namespace vesk {

class FakerPackName {
public:
    // Stands in for the configured `fakerPacketName` when set; "" means none.
    static inline std::function<std::string()> fakerPacketName;

    static std::string Get();
};

}  // namespace vesk

// The package name reported to the game server, shared by both cash
// managers, the "gamePackage" header of every request and CGLogin: the
// reward configuration's `fakerPacketName` when it names one, else the
// app's identifier. The configuration sits above the message layer, so it
// hands the name over through `fakerPacketName`, asked at every call (the
// configuration may arrive after the first request).
#pragma once
#include <functional>
#include <string>

namespace vesk {

class FakerPackName {
public:
    // The configured `fakerPacketName`; unset or "" means none.
    static inline std::function<std::string()> fakerPacketName;

    static std::string Get();
};

}  // namespace vesk

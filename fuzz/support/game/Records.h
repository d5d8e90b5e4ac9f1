// Inputs that stand for files of the record format (JsonTextUtil): one
// record a line, each line of the input encoded with the build's key as the
// game writes it, except a line that starts with '!', written as it is (a
// damaged or foreign line), each followed by the empty line of the format.
#pragma once
#include <string>
#include <string_view>

#include "fuzz/support/Input.h"
#include "game/config/JsonTextUtil.h"

namespace fuzz {

inline std::string RecordFile(std::string_view lines) {
    const std::string key = VeskGames::Utils::JsonTextUtil::Key();
    std::string out;
    for (std::string_view line : Input::Split(lines, '\n')) {
        if (line.starts_with('!')) out.append(line.substr(1));
        else out += VeskGames::Utils::JsonTextUtil::EncryptNew(line, key);
        out += "\n\n";
    }
    return out;
}

}  // namespace fuzz
